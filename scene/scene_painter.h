#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>
#include <QTextLayout>

#include "scene.h"

class QPainter;

namespace u235 {

/// The desktop's system colours, indexed by nn of 0x800000nn. Always the standard scheme, so the
/// scene looks the same on every desktop, dark themes included.
struct SystemColours {
    std::array<QColor, 32> table;

    /// The standard scheme: window background white, window frame and text black, button face
    /// light grey.
    static SystemColours standard();

    static constexpr unsigned kWindowBackground = 5;
    static constexpr unsigned kWindowFrame = 6;
    static constexpr unsigned kWindowText = 8;
    static constexpr unsigned kButtonFace = 15;
};

/// Loads the embedded sans faces once and makes them answer for "MS Sans Serif"; false when they
/// could not be loaded and the desktop's sans face stands in. Needs a QGuiApplication.
bool registerSceneFonts();

/// The Qt font for a scene font: its size from points at 96 dpi, independent of the desktop's
/// font DPI. The size is in twips (20 per point), for a painter that draws in twips.
QFont sceneFontInTwips(const Font& font);

/// The Qt font for a scene font in logical pixels at 96 dpi, for widgets such as the buttons.
QFont sceneFontInPixels(const Font& font);

/// A caption broken into lines at spaces so that no line is wider than widthTwips; a word wider
/// than that is broken between characters.
QStringList wrapCaption(const QString& caption, const QFont& fontInTwips, double widthTwips);

/// Paints Form1's client area from a scene: the background, then every visible windowless element
/// from the lowest layer up. Buttons are real widgets and are not painted here.
class ScenePainter {
public:
    explicit ScenePainter(QImage burst, SystemColours colours = SystemColours::standard());

    /// Paints onto a painter whose coordinates are logical pixels with the origin at the client
    /// area's top-left corner; any device pixel ratio. BackColor fills the whole device. The
    /// mask pen is an exact AND on 32-bit raster targets (QImage RGB32 or ARGB32 premultiplied,
    /// a widget's backing store); any other device gets the scene through such a bitmap.
    void paint(QPainter& painter, const Scene& scene) const;

    /// The same, where only `dirty` (logical pixels) needs to be right: elements wholly outside
    /// it are not drawn at all. A window repainting what a handler changed passes its update
    /// rectangle here.
    void paint(QPainter& painter, const Scene& scene, const QRectF& dirty) const;

    /// The colour a scene colour stands for now.
    QColor colour(Colour colour) const;

    const QImage& burst() const { return m_burst; }

private:
    void paintThroughImage(QPainter& painter, const Scene& scene) const;
    void paintElement(QPainter& painter, const Shape& shape) const;
    void paintElement(QPainter& painter, const Line& line) const;
    void paintElement(QPainter& painter, const Label& label) const;
    void paintElement(QPainter& painter, const Image& image) const;
    QColor textColour() const;
    const QImage& scaledBurst(QSize size) const;

    // A caption broken into lines and shaped once: shaping dominates the cost of a label.
    struct CaptionLayout {
        QFont font;
        double lineHeight = 0;  // twips
        std::vector<std::unique_ptr<QTextLayout>> lines;
    };
    // Caption, face, size, bold, underline, width in twips.
    using CaptionKey = std::tuple<std::string, std::string, float, bool, bool, double>;
    static constexpr std::size_t kMaxCachedCaptions = 64;
    const CaptionLayout& captionLayout(const Label& label) const;

    QImage m_burst;
    SystemColours m_colours;
    // The burst picture scaled once per device size: a smoothing downscale by about eight.
    mutable std::map<std::pair<int, int>, QImage> m_scaled;
    mutable std::map<CaptionKey, CaptionLayout> m_captions;
};

}  // namespace u235

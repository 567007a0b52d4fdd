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
#include <QTextLayout>

#include "drawing.h"
#include "scene.h"

class QPainter;

namespace u235 {

/// The desktop's system colours, indexed by nn of 0x800000nn. Always the standard scheme, so the
/// scene looks the same on every desktop, dark themes included.
struct SystemColours {
    std::array<QColor, 32> table;

    /// The standard scheme of the scene's colour table.
    static SystemColours standard();

    static constexpr unsigned kWindowBackground = ColourTable::kWindowBackground;
    static constexpr unsigned kWindowFrame = ColourTable::kWindowFrame;
    static constexpr unsigned kWindowText = ColourTable::kWindowText;
    static constexpr unsigned kButtonFace = ColourTable::kButtonFace;
};

/// Loads the embedded sans faces once and makes them answer for "MS Sans Serif"; false when they
/// could not be loaded and the desktop's sans face stands in. Needs a QGuiApplication.
bool registerSceneFonts();

/// The Qt font for a scene font: its size from points at 96 dpi, independent of the desktop's
/// font DPI. The size is in twips (20 per point), for a painter that draws in twips.
QFont sceneFontInTwips(const Font& font);

/// The Qt font for a scene font in logical pixels at 96 dpi, for widgets such as the buttons.
QFont sceneFontInPixels(const Font& font);

/// Measures text in the embedded faces as the painter draws it, in twips; remembers what it
/// measured, since a repaint asks for the same captions again.
class SceneTextMetrics : public TextMetrics {
public:
    double advance(const Font& font, std::string_view text) const override;
    double lineHeight(const Font& font) const override;

private:
    // Face, size, bold, underline.
    using FontKey = std::tuple<std::string, float, bool, bool>;
    static constexpr std::size_t kMaxCachedTexts = 4096;
    const QFont& font(const Font& font) const;

    mutable std::map<FontKey, QFont> m_fonts;
    mutable std::map<std::pair<FontKey, std::string>, double, std::less<>> m_advances;
};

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
    void paintStep(QPainter& painter, const draw::FillArea& step) const;
    void paintStep(QPainter& painter, const draw::FillDisc& step) const;
    void paintStep(QPainter& painter, const draw::StrokeCircle& step) const;
    void paintStep(QPainter& painter, const draw::StrokeLine& step) const;
    void paintStep(QPainter& painter, const draw::DrawText& step) const;
    void paintStep(QPainter& painter, const draw::DrawPicture& step) const;
    const QImage& scaledBurst(QSize size) const;
    // A line of text shaped once: shaping dominates the cost of a label.
    const QTextLayout& shapedLine(const std::string& text, const Font& font) const;

    QImage m_burst;
    ColourTable m_colours;
    SceneTextMetrics m_metrics;
    // The burst picture scaled once per device size: a smoothing downscale by about eight.
    mutable std::map<std::pair<int, int>, QImage> m_scaled;
    // Text, face, size, bold, underline.
    using LineKey = std::tuple<std::string, std::string, float, bool, bool>;
    static constexpr std::size_t kMaxShapedLines = 64;
    mutable std::map<LineKey, std::unique_ptr<QTextLayout>> m_lines;
};

}  // namespace u235

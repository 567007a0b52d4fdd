#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTextLayout>

#include "scene/device.h"
#include "scene/drawing.h"
#include "scene/scene.h"

class QPainter;

namespace u235 {

/// Loads the embedded sans faces once and makes them answer for "MS Sans Serif"; false when they
/// could not be loaded and the desktop's sans face stands in. Needs a QGuiApplication.
bool registerSceneFonts();

/// The Qt font for a scene font: its size from points at 96 dpi, independent of the desktop's
/// font DPI. The size is in twips (20 per point), for a painter that draws in twips.
QFont sceneFontInTwips(const Font& font);

/// A rectangle in twips in whole logical pixels, where the window places a widget or a screen
/// reader finds a text: scaled by `scale` from the scene's top-left corner at `offset`, as the
/// window shows the scene in full screen.
QRect pixelRect(const Rect& twips, double scale = 1.0, QPointF offset = {});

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
    mutable std::map<FontKey, double> m_lineHeights;
    mutable std::map<std::pair<FontKey, std::string>, double, std::less<>> m_advances;
};

/// Paints Form1's client area from a scene: the background, then every visible windowless element
/// from the lowest layer up. Buttons are real widgets and are not painted here.
class ScenePainter {
public:
    /// The standard colour scheme by default, so that the scene looks the same on every desktop,
    /// dark themes included.
    explicit ScenePainter(QImage burst, ColourTable colours = ColourTable::standard());

    /// Paints onto a painter whose coordinates are logical pixels with the origin at the client
    /// area's top-left corner; any device pixel ratio. BackColor fills the whole device. The
    /// mask pen is an exact AND on 32-bit raster targets (QImage RGB32 or ARGB32 premultiplied,
    /// a widget's backing store); any other device gets the scene through such a bitmap.
    void paint(QPainter& painter, const Scene& scene) const;

    /// Carries out the steps where only `areas` (device pixels) need to be right: the painter
    /// is clipped to them by its caller, and steps that do not touch them are passed over. An
    /// empty list of areas paints everything.
    void paint(QPainter& painter, const std::vector<draw::Step>& steps,
               std::span<const PixelRect> areas = {}) const;

    /// The measure of the faces this painter draws with.
    const TextMetrics& metrics() const { return m_metrics; }

private:
    void paintThroughImage(QPainter& painter, const std::vector<draw::Step>& steps) const;
    void paintStep(QPainter& painter, const draw::FillArea& step) const;
    void paintStep(QPainter& painter, const draw::FillDisc& step) const;
    void paintStep(QPainter& painter, const draw::StrokeLine& step) const;
    void paintStep(QPainter& painter, const draw::DrawText& step) const;
    void paintStep(QPainter& painter, const draw::DrawPicture& step) const;
    const QImage& scaledBurst(QSize size) const;
    // A line of text shaped once: shaping dominates the cost of a label.
    const QTextLayout& shapedLine(const std::string& text, const Font& font,
                                  TextDirection direction) const;

    QImage m_burst;
    ColourTable m_colours;
    SceneTextMetrics m_metrics;
    // The burst picture scaled once per device size: a smoothing downscale by about eight.
    mutable std::map<std::pair<int, int>, QImage> m_scaled;
    // Text, face, size, bold, underline, direction.
    using LineKey = std::tuple<std::string, std::string, float, bool, bool, TextDirection>;
    static constexpr std::size_t kMaxShapedLines = 64;
    mutable std::map<LineKey, std::unique_ptr<QTextLayout>> m_lines;
};

}  // namespace u235

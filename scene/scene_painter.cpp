#include "scene_painter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <variant>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace u235 {

namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// Beyond this a font size only costs memory: nothing of the scene is that large.
constexpr double kLargestPoints = 2160.0;
constexpr const char* kSceneFace = "MS Sans Serif";

struct Faces {
    QString family;
    bool loaded = false;
};

const Faces& faces() {
    static const Faces loaded = [] {
        Faces f;
        int faceCount = 0;
        for (const char* path :
             {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                f.family = families.front();
                ++faceCount;
            }
        }
        f.loaded = faceCount == 2;
        if (f.family.isEmpty()) {
            // Without the embedded faces the desktop's plain sans face is the nearest stand-in.
            f.family = QStringLiteral("Sans Serif");
        }
        QFont::insertSubstitution(QString::fromLatin1(kSceneFace), f.family);
        return f;
    }();
    return loaded;
}

QFont sceneFont(const Font& font, double unitsPerPoint) {
    const QString face = QString::fromStdString(font.face);
    QFont f(face.isEmpty() || face == QLatin1String(kSceneFace) ? faces().family : face);
    const double points = std::clamp(static_cast<double>(font.size), 0.0, kLargestPoints);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * unitsPerPoint))));
    f.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    f.setUnderline(font.underline);
    f.setItalic(false);
    f.setStrikeOut(false);
    return f;
}

QRectF toQRect(const Rect& r) {
    return QRectF(r.left, r.top, r.width, r.height);
}

// Raster operations are exact only where the raster engine draws into 32-bit pixels.
bool drawsRasterOps(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) {
        return false;
    }
    const QPaintDevice* device = painter.device();
    if (device && device->devType() == QInternal::Image) {
        const auto format = static_cast<const QImage*>(device)->format();
        return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
    }
    return true;
}

// The device's whole area in the painter's current coordinates. Bitmaps count their size in
// device pixels, windows in logical pixels.
QRectF deviceArea(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const double dpr = device->devicePixelRatioF();
    const bool countsPixels =
        device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap;
    const double scale = countsPixels ? 1.0 : dpr;
    const QRectF pixels(0, 0, device->width() * scale, device->height() * scale);
    return painter.deviceTransform().inverted().mapRect(pixels);
}

}  // namespace

SystemColours SystemColours::standard() {
    SystemColours c;
    c.table.fill(QColor(Qt::black));
    c.table[kWindowBackground] = QColor(255, 255, 255);
    c.table[kWindowFrame] = QColor(0, 0, 0);
    c.table[kWindowText] = QColor(0, 0, 0);
    c.table[kButtonFace] = QColor(240, 240, 240);
    return c;
}

bool registerSceneFonts() {
    return faces().loaded;
}

QFont sceneFontInTwips(const Font& font) {
    return sceneFont(font, kTwipsPerPoint);
}

QFont sceneFontInPixels(const Font& font) {
    return sceneFont(font, kPixelsPerPoint);
}

QStringList wrapCaption(const QString& caption, const QFont& fontInTwips, double widthTwips) {
    const QFontMetricsF metrics(fontInTwips);
    const auto fits = [&](const QString& text) {
        return metrics.horizontalAdvance(text) <= widthTwips;
    };
    QStringList lines;
    QString line;
    for (QString word : caption.split(QLatin1Char(' '))) {
        if (!line.isEmpty()) {
            QString longer = line + QLatin1Char(' ') + word;
            if (fits(longer)) {
                line = std::move(longer);
                continue;
            }
            lines.push_back(std::move(line));
            line.clear();
        }
        // A word wider than the label is cut between characters, at least one per line.
        while (!fits(word)) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
            qsizetype cut = graphemes.toNextBoundary();
            for (qsizetype next = graphemes.toNextBoundary();
                 next > 0 && next < word.size() && fits(word.left(next));
                 next = graphemes.toNextBoundary()) {
                cut = next;
            }
            if (cut <= 0 || cut >= word.size()) {
                break;
            }
            lines.push_back(word.left(cut));
            word.remove(0, cut);
        }
        line = std::move(word);
    }
    if (!line.isEmpty() || !lines.isEmpty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

ScenePainter::ScenePainter(QImage burst, SystemColours colours)
    : m_burst(std::move(burst)), m_colours(colours) {}

QColor ScenePainter::colour(Colour c) const {
    if (c.isSystem()) {
        return m_colours.table[c.systemIndex() % m_colours.table.size()];
    }
    return QColor(int(c.red()), int(c.green()), int(c.blue()));
}

void ScenePainter::paint(QPainter& painter, const Scene& scene) const {
    paint(painter, scene, QRectF());
}

void ScenePainter::paint(QPainter& painter, const Scene& scene, const QRectF& dirty) const {
    if (!drawsRasterOps(painter) && !deviceArea(painter).isEmpty()) {
        paintThroughImage(painter, scene);
        return;
    }
    painter.save();
    painter.fillRect(deviceArea(painter), colour(scene.form().backColor));
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    // A pixel of margin for anti-aliased edges.
    const QRectF dirtyTwips =
        dirty.isEmpty()
            ? QRectF()
            : QRectF(dirty.topLeft() * kTwipsPerPixel, dirty.size() * kTwipsPerPixel)
                  .adjusted(-kTwipsPerPixel, -kTwipsPerPixel, kTwipsPerPixel, kTwipsPerPixel);
    for (const Element* element : scene.paintOrder()) {
        if (!isVisible(*element)) {
            continue;
        }
        if (!dirtyTwips.isEmpty() && !dirtyTwips.intersects(toQRect(paintBounds(*element)))) {
            continue;
        }
        std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, Shape> || std::is_same_v<T, Line> ||
                              std::is_same_v<T, Label> || std::is_same_v<T, Image>) {
                    painter.save();
                    paintElement(painter, e);
                    painter.restore();
                }
            },
            *element);
    }
    painter.restore();
}

void ScenePainter::paintThroughImage(QPainter& painter, const Scene& scene) const {
    // Devices without 32-bit raster pixels (printers, pictures, GL) get the scene as a bitmap so
    // that the mask pen stays a real AND.
    const QRectF area = deviceArea(painter);
    const double dpr = painter.device()->devicePixelRatioF();
    QImage image((area.size() * dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    {
        QPainter offscreen(&image);
        offscreen.translate(-area.topLeft());
        paint(offscreen, scene);
    }
    painter.drawImage(area.topLeft(), image);
}

QColor ScenePainter::textColour() const {
    return m_colours.table[SystemColours::kWindowText];
}

void ScenePainter::paintElement(QPainter& painter, const Shape& shape) const {
    const QRectF square = toQRect(circleOf(shape));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool outlined = shape.borderStyle != BorderStyle::None && shape.borderWidth > 0;
    if (outlined && shape.fillStyle == FillStyle::Solid) {
        // A solid disc with an outline inside its square is a disc in the text colour with a
        // smaller one in the fill colour on it: two fills, where stroking the outline as a path
        // costs most of a repaint of the gliding neutron.
        const double width = std::min(shape.borderWidth * kTwipsPerPixel, square.width() / 2.0);
        painter.setBrush(textColour());
        painter.drawEllipse(square);
        painter.setBrush(colour(shape.fillColor));
        painter.drawEllipse(square.adjusted(width, width, -width, -width));
        return;
    }
    // A solid fill hides the back colour completely; painting it first would only tint the
    // anti-aliased rim.
    if (shape.fillStyle == FillStyle::Solid) {
        painter.setBrush(colour(shape.fillColor));
        painter.drawEllipse(square);
    } else if (shape.backStyle == BackStyle::Opaque) {
        painter.setBrush(colour(shape.backColor));
        painter.drawEllipse(square);
    }
    if (shape.borderStyle == BorderStyle::None || shape.borderWidth <= 0) {
        return;
    }
    // The outline stays inside the bounding square, as thick as it may be.
    const double width = std::min(shape.borderWidth * kTwipsPerPixel, square.width() / 2.0);
    if (width <= 0) {
        return;
    }
    QPen pen(textColour(), width);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = width / 2.0;
    painter.drawEllipse(square.adjusted(inset, inset, -inset, -inset));
}

void ScenePainter::paintElement(QPainter& painter, const Line& line) const {
    const double width = std::max(1, line.borderWidth) * kTwipsPerPixel;
    const QLineF segment(line.x1, line.y1, line.x2, line.y2);
    if (line.drawMode == DrawMode::MaskPen) {
        // Anti-aliased edge pixels would blend instead of AND.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.setPen(QPen(textColour(), width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(segment);
        return;
    }
    // The raster engine strokes anti-aliased round caps as general paths, several times slower
    // than the rest of the frame; a flat stroke with a disc on each end looks the same.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(textColour(), width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(segment);
    painter.setPen(Qt::NoPen);
    painter.setBrush(textColour());
    painter.drawEllipse(segment.p1(), width / 2, width / 2);
    painter.drawEllipse(segment.p2(), width / 2, width / 2);
}

void ScenePainter::paintElement(QPainter& painter, const Label& label) const {
    if (label.caption.empty()) {
        return;
    }
    const QRectF box = toQRect(label.rect);
    const CaptionLayout& layout = captionLayout(label);
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(layout.font);
    painter.setPen(textColour());
    double top = box.top();
    for (const auto& line : layout.lines) {
        if (top >= box.bottom()) {
            break;
        }
        line->draw(&painter, QPointF(box.left(), top));
        top += layout.lineHeight;
    }
}

const ScenePainter::CaptionLayout& ScenePainter::captionLayout(const Label& label) const {
    const Font& f = label.font;
    CaptionKey key{label.caption, f.face, f.size, f.bold, f.underline, label.rect.width};
    auto it = m_captions.find(key);
    if (it != m_captions.end()) {
        return it->second;
    }
    // Captions, sizes and widths come from a short list; this only guards against a runaway.
    if (m_captions.size() >= kMaxCachedCaptions) {
        m_captions.clear();
    }
    CaptionLayout layout;
    layout.font = sceneFontInTwips(f);
    layout.lineHeight = QFontMetricsF(layout.font).height();
    for (const QString& text :
         wrapCaption(QString::fromStdString(label.caption), layout.font, label.rect.width)) {
        auto line = std::make_unique<QTextLayout>(text, layout.font);
        line->setCacheEnabled(true);
        line->beginLayout();
        QTextLine only = line->createLine();
        only.setPosition(QPointF(0, 0));
        line->endLayout();
        layout.lines.push_back(std::move(line));
    }
    return m_captions.emplace(std::move(key), std::move(layout)).first->second;
}

void ScenePainter::paintElement(QPainter& painter, const Image& image) const {
    if (image.picture != Picture::Burst || m_burst.isNull()) {
        return;
    }
    const QRectF box = toQRect(image.rect);
    // Scale once to the device pixels the rectangle covers and blit that 1:1: the smoothing
    // filter then sees every source pixel, and the edges land on whole device pixels.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF onDevice = toDevice.mapRect(box);
    const QRect pixels(
        QPoint(int(std::lround(onDevice.left())), int(std::lround(onDevice.top()))),
        QPoint(int(std::lround(onDevice.right())) - 1, int(std::lround(onDevice.bottom())) - 1));
    if (pixels.isEmpty()) {
        return;
    }
    painter.drawImage(toDevice.inverted().mapRect(QRectF(pixels)), scaledBurst(pixels.size()));
}

const QImage& ScenePainter::scaledBurst(QSize size) const {
    const auto key = std::make_pair(size.width(), size.height());
    auto it = m_scaled.find(key);
    if (it == m_scaled.end()) {
        QImage scaled = m_burst.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
        it = m_scaled.emplace(key, std::move(scaled)).first;
    }
    return it->second;
}

}  // namespace u235

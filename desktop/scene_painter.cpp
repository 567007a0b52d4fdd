#include "desktop/scene_painter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <variant>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QResource>
#include <QStringList>
#include <QTextLayout>

#include "scene/repaint.h"

namespace u235 {

namespace {

// Beyond this a font size only costs memory: nothing of the scene is that large.
constexpr double kLargestPoints = 2160.0;

struct Faces {
    // u235 Sans, and u235 Sans Arabic for the characters it lacks.
    QStringList families;
    bool loaded = false;
};

// The face's bytes where the program file holds them (stored uncompressed): FreeType and HarfBuzz
// read the pages they need from there. Registered by its resource path, each face was copied onto
// the heap twice, once for the font database and once for FreeType.
QByteArray faceBytes(const char* path) {
    const QResource resource(QString::fromLatin1(path));
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        return resource.uncompressedData();
    }
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
}

// The family of the faces at those paths, or nothing unless every one of them loaded.
QString loadedFamily(std::initializer_list<const char*> paths) {
    QString family;
    bool all = true;
    for (const char* path : paths) {
        const int id = QFontDatabase::addApplicationFontFromData(faceBytes(path));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        all = all && !families.isEmpty();
        if (!families.isEmpty()) {
            family = families.front();
        }
    }
    return all ? family : QString();
}

const Faces& faces() {
    static const Faces loaded = [] {
        Faces f;
        const QString latin =
            loadedFamily({":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"});
        const QString arabic =
            loadedFamily({":/fonts/NotoSansArabic-Regular.ttf", ":/fonts/NotoSansArabic-Bold.ttf"});
        f.loaded = !latin.isEmpty() && !arabic.isEmpty();
        // Without the embedded faces the desktop's plain sans face is the nearest stand-in.
        f.families = {latin.isEmpty() ? QStringLiteral("Sans Serif") : latin};
        // Qt takes a character u235 Sans lacks from the next family named, before any face of
        // the desktop's: the Arabic letters, shaped by Qt with the embedded face.
        if (!arabic.isEmpty()) {
            f.families.append(arabic);
        }
        QFont::insertSubstitutions(QString::fromLatin1(kSceneFace.data(), kSceneFace.size()),
                                   f.families);
        return f;
    }();
    return loaded;
}

QFont sceneFont(const Font& font, double unitsPerPoint) {
    const QString face = QString::fromStdString(font.face);
    const bool scene =
        face.isEmpty() || face == QLatin1String(kSceneFace.data(), kSceneFace.size());
    QFont f(scene ? faces().families.front() : face);
    if (scene) {
        f.setFamilies(faces().families);
    }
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

bool registerSceneFonts() {
    return faces().loaded;
}

QFont sceneFontInTwips(const Font& font) {
    return sceneFont(font, kTwipsPerPoint);
}

QRect pixelRect(const Rect& twips, double scale, QPointF offset) {
    const Rect pixels = twipsToPixels(twips);
    return QRect(qRound(offset.x() + pixels.left * scale), qRound(offset.y() + pixels.top * scale),
                 qRound(pixels.width * scale), qRound(pixels.height * scale));
}

QFont sceneFontInPixels(const Font& font) {
    return sceneFont(font, kPixelsPerPoint);
}

const QFont& SceneTextMetrics::font(const Font& font) const {
    FontKey key{font.face, font.size, font.bold, font.underline};
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        it = m_fonts.emplace(std::move(key), sceneFontInTwips(font)).first;
    }
    return it->second;
}

double SceneTextMetrics::advance(const Font& font, std::string_view text) const {
    auto key =
        std::make_pair(FontKey{font.face, font.size, font.bold, font.underline}, std::string(text));
    if (const auto it = m_advances.find(key); it != m_advances.end()) {
        return it->second;
    }
    // Captions, sizes and widths come from a short list; this only guards against a runaway.
    if (m_advances.size() >= kMaxCachedTexts) {
        m_advances.clear();
    }
    const double width =
        QFontMetricsF(this->font(font))
            .horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
    m_advances.emplace(std::move(key), width);
    return width;
}

double SceneTextMetrics::lineHeight(const Font& font) const {
    // Asked for every visible label at every tick; the face's metrics are built once.
    FontKey key{font.face, font.size, font.bold, font.underline};
    auto it = m_lineHeights.find(key);
    if (it == m_lineHeights.end()) {
        it = m_lineHeights.emplace(std::move(key), QFontMetricsF(this->font(font)).height()).first;
    }
    return it->second;
}

namespace {

QColor toQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

}  // namespace

ScenePainter::ScenePainter(QImage burst, ColourTable colours)
    : m_burst(std::move(burst)), m_colours(colours) {}

void ScenePainter::paint(QPainter& painter, const Scene& scene) const {
    paint(painter, drawingSteps(scene, m_metrics, m_colours));
}

void ScenePainter::paint(QPainter& painter, const std::vector<draw::Step>& steps,
                         std::span<const PixelRect> areas) const {
    if (!drawsRasterOps(painter) && !deviceArea(painter).isEmpty()) {
        paintThroughImage(painter, steps);
        return;
    }
    const double ratio = painter.device()->devicePixelRatioF();
    const DeviceScale scale = DeviceScale::ofPixelRatio(ratio);
    painter.save();
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    for (const draw::Step& step : steps) {
        if (!areas.empty() && !touches(step, areas, scale)) {
            continue;
        }
        painter.save();
        std::visit([&](const auto& operation) { paintStep(painter, operation); }, step.operation);
        painter.restore();
    }
    painter.restore();
}

void ScenePainter::paintThroughImage(QPainter& painter,
                                     const std::vector<draw::Step>& steps) const {
    // Devices without 32-bit raster pixels (printers, pictures, GL) get the scene as a bitmap so
    // that the mask pen stays a real AND.
    const QRectF area = deviceArea(painter);
    const double dpr = painter.device()->devicePixelRatioF();
    QImage image((area.size() * dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    {
        QPainter offscreen(&image);
        offscreen.translate(-area.topLeft());
        paint(offscreen, steps);
    }
    painter.drawImage(area.topLeft(), image);
}

void ScenePainter::paintStep(QPainter& painter, const draw::FillArea& step) const {
    painter.fillRect(deviceArea(painter), toQColor(step.colour));
}

void ScenePainter::paintStep(QPainter& painter, const draw::FillDisc& step) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(step.colour));
    painter.drawEllipse(toQRect(step.square));
}

void ScenePainter::paintStep(QPainter& painter, const draw::StrokeLine& step) const {
    const bool mask = step.blend == draw::Blend::And;
    // Anti-aliased edge pixels would blend instead of AND.
    painter.setRenderHint(QPainter::Antialiasing, !mask);
    if (mask) {
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    }
    painter.setPen(QPen(toQColor(step.colour), step.width, Qt::SolidLine,
                        step.cap == draw::Cap::Round ? Qt::RoundCap : Qt::FlatCap));
    painter.drawLine(QLineF(step.x1, step.y1, step.x2, step.y2));
}

void ScenePainter::paintStep(QPainter& painter, const draw::DrawText& step) const {
    painter.setClipRect(toQRect(step.clip), Qt::IntersectClip);
    painter.setPen(toQColor(step.colour));
    for (const draw::TextLine& line : step.lines) {
        shapedLine(line.text, step.font, step.direction)
            .draw(&painter, QPointF(line.left, line.top));
    }
}

const QTextLayout& ScenePainter::shapedLine(const std::string& text, const Font& font,
                                            TextDirection direction) const {
    LineKey key{text, font.face, font.size, font.bold, font.underline, direction};
    auto it = m_lines.find(key);
    if (it != m_lines.end()) {
        return *it->second;
    }
    // The scene shows a few dozen lines; this only guards against a runaway.
    if (m_lines.size() >= kMaxShapedLines) {
        m_lines.clear();
    }
    auto layout =
        std::make_unique<QTextLayout>(QString::fromStdString(text), sceneFontInTwips(font));
    layout->setCacheEnabled(true);
    if (direction == TextDirection::RightToLeft) {
        // A paragraph that runs right to left, whose left edge stays where the step puts it.
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(Qt::RightToLeft);
        layout->setTextOption(option);
    }
    layout->beginLayout();
    QTextLine only = layout->createLine();
    only.setPosition(QPointF(0, 0));
    layout->endLayout();
    return *m_lines.emplace(std::move(key), std::move(layout)).first->second;
}

void ScenePainter::paintStep(QPainter& painter, const draw::DrawPicture& step) const {
    if (step.picture != Picture::Burst || m_burst.isNull()) {
        return;
    }
    // The painter maps twips to device pixels by a scale and a shift.
    const QTransform toDevice = painter.deviceTransform();
    const PixelRect snapped = picturePixels(step, DeviceScale{toDevice.m11(), toDevice.m22()},
                                            toDevice.dx(), toDevice.dy());
    if (snapped.isEmpty()) {
        return;
    }
    const QRect pixels(snapped.left, snapped.top, snapped.width(), snapped.height());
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

#include "tools/draw_burst/burst_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

namespace u235 {
namespace {

constexpr double kWidth = kBurstWidth;
constexpr double kHeight = kBurstHeight;

// One puff of the cloud: a circle whose outer arc is part of the outline. At each meeting with a
// neighbour one of the two arcs runs on into the cloud by the given length (pixels along the arc),
// which is what makes the outline read as overlapping puffs instead of one smooth curve.
struct Lobe {
    double cx;
    double cy;
    double r;
    double runBack;     // past the meeting with the previous lobe
    double runForward;  // past the meeting with the next lobe
};

// Clockwise round the rim, from the broad puff at the upper left. The outermost lobes are placed so
// the stroke's outer edge stays about 2 % of the canvas off each edge.
constexpr std::array<Lobe, 11> kLobes{{
    {230.0, 240.0, 190.0, 0.0, 0.0},    // upper left, broad
    {440.0, 128.0, 99.0, 38.0, 30.0},   // top, first of three small ones
    {610.0, 129.0, 100.0, 0.0, 30.0},   // top
    {780.0, 150.0, 105.0, 0.0, 0.0},    // top
    {877.0, 340.0, 150.0, 42.0, 0.0},   // right, upper
    {905.0, 580.0, 122.0, 38.0, 36.0},  // right, lower
    {815.0, 810.0, 165.0, 0.0, 0.0},    // lower right
    {610.0, 880.0, 139.0, 40.0, 36.0},  // bottom, right one
    {395.0, 872.0, 140.0, 0.0, 34.0},   // bottom, left one
    {205.0, 735.0, 176.0, 0.0, 0.0},    // lower left, broad
    {180.0, 470.0, 151.0, 44.0, 45.0},  // left, broad
}};

// Of the two points where neighbouring circles cross, the one farther from here is on the rim.
constexpr QPointF kCloudCentre{528.0, 524.0};

constexpr double kOutlineWidth = 16.0;

// The dot screen: a diagonal grid, every second row shifted by half the dot spacing.
constexpr double kDotDiameter = 4.0;
constexpr double kDotRowSpacing = 16.0;
constexpr double kDotSpacing = 32.0;
constexpr double kDotFirstRow = 8.0;
constexpr double kDotFirstColumn = 16.0;

// The clearing behind the word: an ellipse with a wavy rim, fading out over a band. The rim bulges
// further to the right than to the left, so the centre sits left of the middle to keep the clearing
// centred over the word.
constexpr QPointF kClearingCentre{506.0, 505.0};
constexpr double kClearingRadiusX = 215.0;
constexpr double kClearingRadiusY = 175.0;
constexpr double kClearingFadeFrom = 0.80;  // in units of the wavy radius: fully clear inside
constexpr double kClearingFadeTo = 1.15;    // untouched dots outside

// The word.
constexpr const char* kFacePath = ":/fonts/LiberationSans-Bold.ttf";
constexpr double kFaceMeasureSize = 1000.0;
constexpr double kCapHeight = 75.0;
constexpr double kWordWidth = 0.41 * kWidth;
constexpr double kBaseline = 0.58 * kHeight;
constexpr QPointF kShadowOffset{4.0, 4.0};
constexpr double kShadowBlurRadius = 2.5;
constexpr int kShadowGrey = 96;
// The word's ends reach into the clearing's fading rim: no dot may sit in a letter's counter or
// touch a letter or its shadow.
constexpr double kLetterMargin = 4.0;

double toDegrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

QRectF boxOf(const Lobe& lobe) {
    return {lobe.cx - lobe.r, lobe.cy - lobe.r, 2.0 * lobe.r, 2.0 * lobe.r};
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QPointF outerCrossing(const Lobe& a, const Lobe& b) {
    const double dx = b.cx - a.cx;
    const double dy = b.cy - a.cy;
    const double d = std::hypot(dx, dy);
    const double along = (d * d + a.r * a.r - b.r * b.r) / (2.0 * d);
    const double across = std::sqrt(std::max(0.0, a.r * a.r - along * along));
    const QPointF foot(a.cx + dx * along / d, a.cy + dy * along / d);
    const QPointF normal(-dy / d, dx / d);
    const QPointF first = foot + normal * across;
    const QPointF second = foot - normal * across;
    return distance(first, kCloudCentre) > distance(second, kCloudCentre) ? first : second;
}

// Angle of a point on the lobe's circle as QPainterPath::arcTo counts it (degrees,
// counter-clockwise on screen from three o'clock).
double arcAngle(const Lobe& lobe, QPointF p) {
    return toDegrees(std::atan2(lobe.cy - p.y(), p.x() - lobe.cx));
}

struct Arc {
    QRectF box;
    double start;
    double sweep;  // negative: clockwise on screen
};

// The visible part of each lobe, from its meeting with the previous lobe to the next, clockwise.
std::vector<Arc> rimArcs() {
    const std::size_t n = kLobes.size();
    std::vector<QPointF> crossings(n);  // crossings[i]: lobe i meets lobe i + 1
    for (std::size_t i = 0; i < n; ++i) {
        crossings[i] = outerCrossing(kLobes[i], kLobes[(i + 1) % n]);
    }
    std::vector<Arc> arcs;
    for (std::size_t i = 0; i < n; ++i) {
        const Lobe& lobe = kLobes[i];
        const double start = arcAngle(lobe, crossings[(i + n - 1) % n]);
        const double end = arcAngle(lobe, crossings[i]);
        const double sweep = -std::fmod(start - end + 720.0, 360.0);
        arcs.push_back({boxOf(lobe), start, sweep});
    }
    return arcs;
}

QPainterPath cloudInterior(const std::vector<Arc>& arcs) {
    QPainterPath path;
    path.arcMoveTo(arcs.front().box, arcs.front().start);
    for (const Arc& arc : arcs) {
        path.arcTo(arc.box, arc.start, arc.sweep);
    }
    path.closeSubpath();
    return path;
}

void drawOutline(QPainter& painter, const std::vector<Arc>& arcs) {
    painter.setPen(QPen(Qt::black, kOutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        const Lobe& lobe = kLobes[i];
        const double back = toDegrees(lobe.runBack / lobe.r);
        const double forward = toDegrees(lobe.runForward / lobe.r);
        const double start = arcs[i].start + back;
        QPainterPath stroke;
        stroke.arcMoveTo(arcs[i].box, start);
        stroke.arcTo(arcs[i].box, start, arcs[i].sweep - back - forward);
        painter.drawPath(stroke);
    }
}

double smoothStep(double from, double to, double x) {
    const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// 1 where the dots are cleared away completely, 0 where they are untouched.
double clearing(QPointF p) {
    const double dx = (p.x() - kClearingCentre.x()) / kClearingRadiusX;
    const double dy = (p.y() - kClearingCentre.y()) / kClearingRadiusY;
    const double theta = std::atan2(dy, dx);
    const double wave = 1.0 + 0.10 * std::sin(3.0 * theta + 0.6) +
                        0.06 * std::sin(5.0 * theta + 2.2) + 0.035 * std::sin(8.0 * theta + 4.0);
    return 1.0 - smoothStep(kClearingFadeFrom, kClearingFadeTo, std::hypot(dx, dy) / wave);
}

void drawDots(QPainter& painter, const QPainterPath& interior, const std::vector<QRectF>& keepOut) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    int row = 0;
    for (double y = kDotFirstRow; y < kHeight; y += kDotRowSpacing, ++row) {
        const double shift = (row % 2 == 0) ? 0.0 : kDotSpacing / 2.0;
        for (double x = kDotFirstColumn + shift; x < kWidth; x += kDotSpacing) {
            const QPointF centre(x, y);
            if (!interior.contains(centre) ||
                std::any_of(keepOut.begin(), keepOut.end(),
                            [centre](const QRectF& box) { return box.contains(centre); })) {
                continue;
            }
            // Shrinking the dots rather than greying them keeps the screen a true halftone.
            const double radius = kDotDiameter / 2.0 * (1.0 - clearing(centre));
            if (radius < 0.1) {
                continue;
            }
            painter.drawEllipse(centre, radius, radius);
        }
    }
}

// The word's letters as outlines in picture coordinates, or none when the face cannot be loaded.
std::vector<QPainterPath> wordOutlines() {
    QFile file(QString::fromLatin1(kFacePath));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Unhinted, so the outlines do not depend on the platform's rasteriser settings.
    const QRawFont face(file.readAll(), kFaceMeasureSize, QFont::PreferNoHinting);
    if (!face.isValid()) {
        return {};
    }
    std::vector<QPainterPath> letters;
    for (const quint32 glyph : face.glyphIndexesForString(QStringLiteral("Bumm"))) {
        letters.push_back(face.pathForGlyph(glyph));
    }
    if (letters.size() != 4 || letters.front().isEmpty()) {
        return {};
    }
    const double scale = kCapHeight / letters.front().boundingRect().height();
    double inkWidth = 0.0;
    for (QPainterPath& letter : letters) {
        letter = QTransform::fromScale(scale, scale).map(letter);
        inkWidth += letter.boundingRect().width();
    }
    // The letters are spaced by their ink, so the gaps come out even whatever the side bearings.
    const double gap = (kWordWidth - inkWidth) / static_cast<double>(letters.size() - 1);
    double left = (kWidth - kWordWidth) / 2.0;
    for (QPainterPath& letter : letters) {
        const QRectF ink = letter.boundingRect();
        letter.translate(left - ink.left(), kBaseline);
        left += ink.width() + gap;
    }
    return letters;
}

// A soft shadow: the letters stamped many times round a small disc and summed, then laid under.
void drawShadow(QPainter& painter, const std::vector<QPainterPath>& letters) {
    std::vector<QPointF> stamps;
    const int reach = static_cast<int>(std::ceil(kShadowBlurRadius));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (dx * dx + dy * dy <= kShadowBlurRadius * kShadowBlurRadius) {
                stamps.emplace_back(dx, dy);
            }
        }
    }
    QImage shade(kBurstWidth, kBurstHeight, QImage::Format_ARGB32_Premultiplied);
    shade.fill(Qt::transparent);
    {
        QPainter stamper(&shade);
        stamper.setRenderHint(QPainter::Antialiasing);
        stamper.setCompositionMode(QPainter::CompositionMode_Plus);
        stamper.setPen(Qt::NoPen);
        const int alpha = static_cast<int>(std::lround(255.0 / static_cast<double>(stamps.size())));
        stamper.setBrush(QColor(kShadowGrey, kShadowGrey, kShadowGrey, alpha));
        for (const QPointF stamp : stamps) {
            for (const QPainterPath& letter : letters) {
                stamper.drawPath(letter.translated(kShadowOffset + stamp));
            }
        }
    }
    painter.drawImage(0, 0, shade);
}

void drawWord(QPainter& painter, const std::vector<QPainterPath>& letters) {
    drawShadow(painter, letters);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QPainterPath& letter : letters) {
        painter.drawPath(letter);
    }
}

}  // namespace

QImage drawBurstPicture() {
    const std::vector<QPainterPath> letters = wordOutlines();
    if (letters.empty()) {
        return {};
    }
    const std::vector<Arc> arcs = rimArcs();

    QImage canvas(kBurstWidth, kBurstHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        std::vector<QRectF> keepOut;
        for (const QPainterPath& letter : letters) {
            const QRectF ink = letter.boundingRect();
            const double reach = kLetterMargin + kShadowBlurRadius;
            keepOut.push_back(ink.united(ink.translated(kShadowOffset))
                                  .adjusted(-kLetterMargin, -kLetterMargin, reach, reach));
        }
        drawDots(painter, cloudInterior(arcs), keepOut);
        drawOutline(painter, arcs);
        drawWord(painter, letters);
    }
    QImage picture = canvas.convertToFormat(QImage::Format_Grayscale8);
    const int dotsPerMeter = static_cast<int>(std::lround(kBurstDotsPerInch / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    return picture;
}

}  // namespace u235

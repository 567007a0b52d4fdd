// The device pixels of the mask pen, which a backend without raster operations fills itself.
#include "scene/mask_pen.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/scene.h"

namespace u235 {
namespace {

// Lines in twips on a plain screen (15 twips a pixel), pens 3 px wide: the pixels whose centres
// lie within 1.5 px of the segment, worked out by hand.
struct SpanCase {
    std::string name;
    draw::StrokeLine line;
    std::vector<PixelSpan> spans;
};

void PrintTo(const SpanCase& c, std::ostream* os) {
    *os << c.name;
}

draw::StrokeLine pen(double x1, double y1, double x2, double y2) {
    return draw::StrokeLine{x1, y1, x2, y2, 45, Rgb{}, draw::Cap::Round, draw::Blend::And};
}

class MaskPenSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(MaskPenSpans, AreThePixelsWithinHalfThePenOfTheSegment) {
    EXPECT_EQ(maskPenSpans(GetParam().line, DeviceScale{}), GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskPenSpans,
    ::testing::Values(
        // From (0, 10) to (10, 10) px: the end discs widen the two middle rows by a pixel.
        SpanCase{"Horizontal",
                 pen(0, 150, 150, 150),
                 {{8, 0, 10}, {9, -1, 11}, {10, -1, 11}, {11, 0, 10}}},
        SpanCase{"Vertical",
                 pen(150, 0, 150, 150),
                 {{-1, 9, 11},
                  {0, 8, 12},
                  {1, 8, 12},
                  {2, 8, 12},
                  {3, 8, 12},
                  {4, 8, 12},
                  {5, 8, 12},
                  {6, 8, 12},
                  {7, 8, 12},
                  {8, 8, 12},
                  {9, 8, 12},
                  {10, 9, 11}}},
        // A segment of no length is its round end: the four pixels around (10, 10).
        SpanCase{"APoint", pen(150, 150, 150, 150), {{9, 9, 11}, {10, 9, 11}}}),
    [](const auto& info) { return info.param.name; });

// Along a slanted segment, at several device scales, every pixel named lies within half the pen
// of the segment and the pixels just beyond each row's ends do not.
class MaskPenCoverage : public ::testing::TestWithParam<double> {};

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

TEST_P(MaskPenCoverage, OfTheScenesArrow) {
    const double ratio = GetParam();
    const DeviceScale scale = DeviceScale::ofPixelRatio(ratio);
    const Scene scene = makeScene();
    const Line& arrow = *scene.find<Line>(names::Line4);
    const draw::StrokeLine line{arrow.x1, arrow.y1, arrow.x2,         arrow.y2,
                                45.0,     Rgb{},    draw::Cap::Round, draw::Blend::And};
    const double ax = line.x1 * scale.x, ay = line.y1 * scale.y;
    const double bx = line.x2 * scale.x, by = line.y2 * scale.y;
    const double r = 1.5 * ratio;
    const auto inside = [&](int x, int row) {
        return distanceToSegment(x + 0.5, row + 0.5, ax, ay, bx, by) <= r + 1e-9;
    };

    const std::vector<PixelSpan> spans = maskPenSpans(line, scale);
    ASSERT_FALSE(spans.empty());
    int pixels = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const PixelSpan& s = spans[i];
        if (i > 0) {
            EXPECT_EQ(s.row, spans[i - 1].row + 1) << "rows follow one another";
        }
        ASSERT_LT(s.left, s.right);
        for (int x = s.left; x < s.right; ++x) {
            EXPECT_TRUE(inside(x, s.row)) << x << "," << s.row;
        }
        EXPECT_FALSE(inside(s.left - 1, s.row)) << "left of row " << s.row;
        EXPECT_FALSE(inside(s.right, s.row)) << "right of row " << s.row;
        pixels += s.right - s.left;
    }
    // About the segment's length times the pen's width.
    const double area = std::hypot(bx - ax, by - ay) * 2 * r;
    EXPECT_NEAR(pixels, area, area * 0.05);
}

INSTANTIATE_TEST_SUITE_P(Ratios, MaskPenCoverage, ::testing::Values(1.0, 1.5, 2.0, 3.0),
                         [](const auto& info) {
                             return "x" + std::to_string(int(info.param * 10));
                         });

}  // namespace
}  // namespace u235

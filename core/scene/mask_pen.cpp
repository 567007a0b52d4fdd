#include "scene/mask_pen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace u235 {

namespace {

using Interval = std::pair<double, double>;

// Where a + b * x lies between lo and hi: an interval of x, everything, or nothing.
std::optional<Interval> linearRange(double a, double b, double lo, double hi) {
    if (b == 0) {
        if (a >= lo && a <= hi) {
            return Interval{-std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::infinity()};
        }
        return std::nullopt;
    }
    const double x1 = (lo - a) / b;
    const double x2 = (hi - a) / b;
    return Interval{std::min(x1, x2), std::max(x1, x2)};
}

// The x range of the row at height y that lies within r of the segment (ax, ay)-(bx, by): a
// stroke with round ends meets a row in one interval, the union of its two end discs and its
// band.
std::optional<Interval> strokeSpan(double ax, double ay, double bx, double by, double r, double y) {
    std::optional<Interval> span;
    const auto add = [&](Interval part) {
        span =
            span ? Interval{std::min(span->first, part.first), std::max(span->second, part.second)}
                 : part;
    };
    for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
        const double dy = y - cy;
        if (std::abs(dy) <= r) {
            const double half = std::sqrt(r * r - dy * dy);
            add({cx - half, cx + half});
        }
    }
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (length > 0) {
        // Across the segment within r, and along it between its ends.
        const auto across =
            linearRange(((y - ay) * dx) / length + (ax * dy) / length, -dy / length, -r, r);
        const auto along = linearRange((y - ay) * dy - ax * dx, dx, 0, length * length);
        if (across && along) {
            const double lo = std::max(across->first, along->first);
            const double hi = std::min(across->second, along->second);
            if (lo <= hi) {
                add({lo, hi});
            }
        }
    }
    return span;
}

}  // namespace

std::vector<PixelSpan> maskPenSpans(const draw::StrokeLine& line, DeviceScale scale) {
    const double ax = line.x1 * scale.x;
    const double ay = line.y1 * scale.y;
    const double bx = line.x2 * scale.x;
    const double by = line.y2 * scale.y;
    const double r = line.width * (scale.x + scale.y) / 4.0;
    const int first = static_cast<int>(std::floor(std::min(ay, by) - r));
    const int last = static_cast<int>(std::ceil(std::max(ay, by) + r));
    std::vector<PixelSpan> spans;
    for (int row = first; row <= last; ++row) {
        const std::optional<Interval> span = strokeSpan(ax, ay, bx, by, r, row + 0.5);
        if (!span) {
            continue;
        }
        // Pixels whose centres lie inside.
        const int from = static_cast<int>(std::ceil(span->first - 0.5));
        const int to = static_cast<int>(std::floor(span->second - 0.5));
        if (to >= from) {
            spans.push_back(PixelSpan{row, from, to + 1});
        }
    }
    return spans;
}

}  // namespace u235

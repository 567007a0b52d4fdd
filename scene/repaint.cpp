/*
 * Finds the device pixels to paint again when one list of drawing steps replaces another, and the
 * steps that must then be drawn. changedAreas pairs equal steps of both lists and turns each step
 * left over into a pixel rectangle; touches tests a step against such rectangles. Both size a step
 * with inkArea, so rounding and margin agree on either side.
 */
#include "repaint.h"

#include <algorithm>
#include <cmath>

namespace u235 {

// Near edges round down and far edges up, so a partly covered pixel counts whole: at scale 0.1 a
// span from 105 to 118 becomes pixels 10 to 12 before the margin.
PixelRect inkArea(const Rect& bounds, DeviceScale scale) {
    return PixelRect{static_cast<int>(std::floor(bounds.left * scale.x)) - kRepaintMarginPixels,
                     static_cast<int>(std::floor(bounds.top * scale.y)) - kRepaintMarginPixels,
                     static_cast<int>(std::ceil(bounds.right() * scale.x)) + kRepaintMarginPixels,
                     static_cast<int>(std::ceil(bounds.bottom() * scale.y)) + kRepaintMarginPixels};
}

std::vector<PixelRect> changedAreas(const std::vector<draw::Step>& before,
                                    const std::vector<draw::Step>& after, DeviceScale scale,
                                    const PixelRect& device) {
    std::vector<PixelRect> areas;
    bool everything = false;
    // Each step of one list that the other lacks, matched one to one: a step that merely moved
    // in the painting order is painted again too.
    const auto onlyIn = [&](const std::vector<draw::Step>& some,
                            const std::vector<draw::Step>& other) {
        // Marks used partners, so of two equal steps against one, the second stays unmatched and
        // is painted.
        std::vector<bool> matched(other.size(), false);
        for (const draw::Step& step : some) {
            std::size_t i = 0;
            while (i < other.size() && (matched[i] || !(other[i] == step))) {
                ++i;
            }
            if (i < other.size()) {
                matched[i] = true;
                continue;
            }
            everything = everything || step.everywhere;
            const PixelRect area = inkArea(step.bounds, scale) & device;
            if (!area.isEmpty()) {
                areas.push_back(area);
            }
        }
    };
    // The first pass finds ink to remove, the second ink to add; a moved step gives both places.
    onlyIn(before, after);
    onlyIn(after, before);
    if (everything) {
        return device.isEmpty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{device};
    }
    return areas;
}

bool touches(const draw::Step& step, std::span<const PixelRect> areas, DeviceScale scale) {
    if (step.everywhere) {
        return !areas.empty();
    }
    const PixelRect ink = inkArea(step.bounds, scale);
    // Emscripten's standard library has no std::ranges algorithms.
    return std::any_of(areas.begin(), areas.end(),
                       [&](const PixelRect& area) { return ink.intersects(area); });
}

}  // namespace u235

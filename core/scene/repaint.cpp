#include "scene/repaint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace u235 {

PixelRect inkArea(const Rect& bounds, DeviceScale scale) {
    return PixelRect{static_cast<int>(std::floor(bounds.left * scale.x)) - kRepaintMarginPixels,
                     static_cast<int>(std::floor(bounds.top * scale.y)) - kRepaintMarginPixels,
                     static_cast<int>(std::ceil(bounds.right() * scale.x)) + kRepaintMarginPixels,
                     static_cast<int>(std::ceil(bounds.bottom() * scale.y)) + kRepaintMarginPixels};
}

namespace {

// Grows each area over the whole ink area of every step it touches, and merges areas that come
// to overlap, until no area cuts through a step (but at the device's edge, where a whole repaint
// cuts it as well). Each round only grows areas, inside the device, so it ends.
std::vector<PixelRect> wholeShapes(std::vector<PixelRect> areas,
                                   const std::vector<draw::Step>& steps, DeviceScale scale,
                                   const PixelRect& device) {
    if (areas.empty()) {
        return areas;
    }
    std::vector<PixelRect> inks;
    inks.reserve(steps.size());
    for (const draw::Step& step : steps) {
        if (!step.everywhere) {
            inks.push_back(inkArea(step.bounds, scale) & device);
        }
    }
    for (bool grown = true; grown;) {
        grown = false;
        for (PixelRect& area : areas) {
            for (const PixelRect& ink : inks) {
                if (ink.intersects(area) && !area.contains(ink)) {
                    area = area | ink;
                    grown = true;
                }
            }
        }
        // Overlapping areas become one, so that each pixel is repainted once.
        for (std::size_t i = 0; i < areas.size(); ++i) {
            for (std::size_t j = i + 1; j < areas.size();) {
                if (areas[i].intersects(areas[j])) {
                    areas[i] = areas[i] | areas[j];
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    grown = true;
                } else {
                    ++j;
                }
            }
        }
    }
    return areas;
}

}  // namespace

std::vector<PixelRect> changedAreas(const std::vector<draw::Step>& before,
                                    const std::vector<draw::Step>& after, DeviceScale scale,
                                    const PixelRect& device) {
    std::vector<PixelRect> areas;
    bool everything = false;
    // Each step of one list that the other lacks, matched one to one wherever it stands: a step
    // that merely moved in the painting order counts as unchanged. The layers never change their
    // order, so steps only appear, go or change; a reordering is not repainted.
    const auto onlyIn = [&](const std::vector<draw::Step>& some,
                            const std::vector<draw::Step>& other) {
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
    onlyIn(before, after);
    onlyIn(after, before);
    if (everything) {
        return device.isEmpty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{device};
    }
    return wholeShapes(std::move(areas), after, scale, device);
}

PixelRect picturePixels(const draw::DrawPicture& step, DeviceScale scale, double offsetX,
                        double offsetY) {
    const auto edge = [](double at) { return static_cast<int>(std::lround(at)); };
    return PixelRect{
        edge(step.box.left * scale.x + offsetX), edge(step.box.top * scale.y + offsetY),
        edge(step.box.right() * scale.x + offsetX), edge(step.box.bottom() * scale.y + offsetY)};
}

bool touches(const draw::Step& step, std::span<const PixelRect> areas, DeviceScale scale) {
    if (step.everywhere) {
        return !areas.empty();
    }
    const PixelRect ink = inkArea(step.bounds, scale);
    return std::any_of(areas.begin(), areas.end(),
                       [&](const PixelRect& area) { return ink.intersects(area); });
}

}  // namespace u235

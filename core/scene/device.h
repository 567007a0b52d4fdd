#pragma once

#include <algorithm>

#include "scene/units.h"

namespace u235 {

/// How a front end's device maps the scene: device pixels per twip on each axis. A window at its
/// designed size on a plain screen has 1/15 on both; a scaled page or a high-density screen more.
struct DeviceScale {
    double x = 1.0 / kTwipsPerPixel;
    double y = 1.0 / kTwipsPerPixel;

    /// The scale of a device with that many device pixels per logical pixel.
    static constexpr DeviceScale ofPixelRatio(double ratio) {
        return DeviceScale{ratio / kTwipsPerPixel, ratio / kTwipsPerPixel};
    }
    friend constexpr bool operator==(DeviceScale, DeviceScale) = default;
};

/// A rectangle of whole device pixels: from left and top up to, not including, right and bottom.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool intersects(const PixelRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    /// The part that lies within both.
    constexpr PixelRect operator&(const PixelRect& o) const {
        return PixelRect{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                         std::min(bottom, o.bottom)};
    }
    /// The smallest rectangle that holds both.
    constexpr PixelRect operator|(const PixelRect& o) const {
        return PixelRect{std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                         std::max(bottom, o.bottom)};
    }
    constexpr bool contains(const PixelRect& o) const {
        return left <= o.left && top <= o.top && o.right <= right && o.bottom <= bottom;
    }
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace u235

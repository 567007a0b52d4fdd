#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "scene/device.h"
#include "scene/drawing.h"

namespace u235 {

/// The repaint bookkeeping: the steps that paint what is shown now, made anew only after
/// something shown changed, and the steps a device last painted, so that a front end repaints
/// only the device pixels that changed since.
class RepaintTracker {
public:
    /// `draw` makes the steps of what is shown now; nothing is painted yet.
    explicit RepaintTracker(std::function<std::vector<draw::Step>()> draw)
        : m_draw(std::move(draw)) {}

    /// Something shown changed: the steps are made anew when next asked for.
    void changed() { m_drawn = false; }
    /// The steps that paint what is shown now.
    const std::vector<draw::Step>& steps() const;
    /// What changed on a device of that scale and extent since the last call, in device pixels
    /// with the margin of anti-aliased edges, and taken as painted from now on. The first call,
    /// a call after invalidate() and one with another scale or extent name the whole device.
    std::vector<PixelRect> takeDamage(DeviceScale scale, const PixelRect& device);
    /// The device lost what it showed.
    void invalidate() { m_painted.reset(); }

private:
    struct Painted {
        std::vector<draw::Step> steps;
        DeviceScale scale;
        PixelRect device;
    };

    std::function<std::vector<draw::Step>()> m_draw;
    mutable std::vector<draw::Step> m_steps;
    mutable bool m_drawn = false;  // m_steps paint what is shown now
    std::optional<Painted> m_painted;
};

}  // namespace u235

/*
 * Caches the drawing steps until changed() is called and compares them with those last painted to
 * find the pixels to repaint.
 */
#include "animation/repaint_tracker.h"

#include "scene/repaint.h"

namespace u235 {

const std::vector<draw::Step>& RepaintTracker::steps() const {
    if (!m_drawn) {
        m_drawn = true;
        m_steps = m_draw();
    }
    return m_steps;
}

std::vector<PixelRect> RepaintTracker::takeDamage(DeviceScale scale, const PixelRect& device) {
    const std::vector<draw::Step>& now = steps();
    std::vector<PixelRect> damage;
    if (!m_painted || m_painted->scale != scale || m_painted->device != device) {
        if (!device.isEmpty()) {
            damage.push_back(device);
        }
    } else {
        damage = changedAreas(m_painted->steps, now, scale, device);
    }
    // Stored after the comparison, which needs the old steps; the copy outlives the next redraw.
    m_painted = Painted{now, scale, device};
    return damage;
}

}  // namespace u235

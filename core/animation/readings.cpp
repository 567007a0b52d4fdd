/*
 * Keeps the readings last published and the announcements not yet taken, so that each change is
 * reported once.
 */
#include "animation/readings.h"

#include <optional>
#include <utility>

namespace u235 {

// Starts from the scene without reduced motion, so update() reports a change if the calm view
// differs.
Readings::Readings(const Scene& scene, Language language)
    : m_readings(readingsOf(scene, false, language)) {}

void Readings::handled(const Scene& scene, Stage before, bool started, bool reducedMotion,
                       Language language) {
    if (std::optional<std::string> said =
            eventText(scene, before, started, reducedMotion, language)) {
        m_announcements.push_back(std::move(*said));
    }
}

std::vector<std::string> Readings::takeAnnouncements() {
    return std::exchange(m_announcements, {});
}

bool Readings::update(const Scene& scene, bool reducedMotion, Language language) {
    std::vector<Reading> readings = readingsOf(scene, reducedMotion, language);
    // Compared as a whole list: one changed field in one reading publishes them all anew.
    if (readings == m_readings) {
        return false;
    }
    m_readings = std::move(readings);
    return true;
}

}  // namespace u235

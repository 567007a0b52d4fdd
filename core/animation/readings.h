#pragma once

#include <string>
#include <utility>
#include <vector>

#include "animation/description.h"
#include "language/language.h"
#include "scene/scene.h"

namespace u235 {

/// What a screen reader is told beyond the labels and buttons: the readings (the summary, the
/// burst picture's text alternative, the nuclides' names) as the last outcome published them, and
/// the announcements of what a sighted pupil saw happen since then.
class Readings {
public:
    /// The scene's readings as it starts, in that language; nothing to announce yet.
    Readings(const Scene& scene, Language language);

    /// The readings as last published.
    const std::vector<Reading>& all() const { return m_readings; }
    /// A handler took the scene from the stage `before` to its stage now (`started`: it was the
    /// Start handler): what a pupil saw happen is announced at the next outcome.
    void handled(const Scene& scene, Stage before, bool started, bool reducedMotion,
                 Language language);
    /// Something else a pupil saw happen (the glossary opened), announced at the next outcome.
    void announce(std::string said) { m_announcements.push_back(std::move(said)); }
    /// The announcements since the last call, in order.
    std::vector<std::string> takeAnnouncements();
    /// Reads the scene anew; true if any reading changed since they were last published.
    bool update(const Scene& scene, bool reducedMotion, Language language);

private:
    std::vector<Reading> m_readings;
    std::vector<std::string> m_announcements;  // not yet reported
};

}  // namespace u235

#pragma once

#include <optional>
#include <string>

#include "animation/clock.h"
#include "language/language.h"
#include "scene/drawing.h"
#include "scene/scene.h"

namespace u235 {

/// The teacher's status line: the pace while the run is paused or slowed, with the keys that
/// change it, in the session's language; empty at the normal pace. It is painted among the steps,
/// last, in a corner where no element of the scene ever stands.
class StatusLine {
public:
    /// Empty, as at the normal pace, in the language the session starts in.
    explicit StatusLine(Language language) : m_language(language) {}

    /// The line as it was last made.
    const std::string& text() const { return m_text; }
    /// Makes the line anew for the clock's pace in that language, if either changed since it was
    /// last made; true if its text changed.
    bool update(const Clock& clock, Language language);

    /// Where the line stands in the scene, in twips.
    static Rect box(const Scene& scene);
    /// Its font: the scene's default font.
    static const Font& font();
    /// The step that paints the line in the scene, in its language's direction (flush right in
    /// its box where that runs right to left); none while it is empty.
    std::optional<draw::Step> step(const Scene& scene, const TextMetrics& metrics) const;

private:
    std::string m_text;
    // The pace and the language the line was made for.
    bool m_paused = false;
    int m_slowdown = 1;
    Language m_language;
};

}  // namespace u235

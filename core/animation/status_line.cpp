#include "animation/status_line.h"

#include <utility>

#include "animation/teacher_keys.h"

namespace u235 {

namespace {

// The status line stands in the bottom-left corner, below the buttons, where no element of the
// scene stands at any moment of a run, in the labels' face at its usual size. In twips.
constexpr double kStatusMargin = 120;
constexpr double kStatusWidth = 7200;
constexpr double kStatusHeight = 300;

// The line for that pace in that language.
std::string lineFor(bool paused, int slowdown, Language language) {
    const std::string pace =
        text(language, Text::StatusPace, {{"slowdown", std::to_string(slowdown)}});
    if (paused) {
        const std::string pause(keyLabel(Playback::TogglePause));
        const std::string step(keyLabel(Playback::Step));
        return slowdown == 1
                   ? text(language, Text::StatusPaused, {{"pause", pause}, {"step", step}})
                   : text(language, Text::StatusPausedSlow,
                          {{"pace", pace}, {"pause", pause}, {"step", step}});
    }
    return slowdown == 1
               ? std::string()
               : text(language, Text::StatusSlow,
                      {{"pace", pace}, {"faster", std::string(keyLabel(Playback::Faster))}});
}

}  // namespace

bool StatusLine::update(const Clock& clock, Language language) {
    // Made anew only when the pace or the language changed.
    if (clock.paused() == m_paused && clock.slowdown() == m_slowdown && language == m_language) {
        return false;
    }
    m_paused = clock.paused();
    m_slowdown = clock.slowdown();
    m_language = language;
    std::string line = lineFor(m_paused, m_slowdown, m_language);
    if (line == m_text) {
        return false;
    }
    m_text = std::move(line);
    return true;
}

Rect StatusLine::box(const Scene& scene) {
    return Rect{kStatusMargin, scene.form().clientHeight - kStatusMargin - kStatusHeight,
                kStatusWidth, kStatusHeight};
}

const Font& StatusLine::font() {
    static const Font font{};
    return font;
}

std::optional<draw::Step> StatusLine::step(const Scene& scene, const TextMetrics& metrics) const {
    if (m_text.empty()) {
        return std::nullopt;
    }
    const Rect where = box(scene);
    const TextDirection direction = directionOf(m_text, m_language.direction());
    return draw::Step{
        draw::DrawText{where,
                       font(),
                       ColourTable::standard().table[ColourTable::kWindowText],
                       {{m_text, lineLeft(where, m_text, font(), direction, metrics), where.top}},
                       direction},
        where};
}

}  // namespace u235

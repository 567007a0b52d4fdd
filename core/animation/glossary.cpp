/*
 * Fills the glossary with texts and lets it hold the run while it is open. glossaryOf() builds
 * headings, hint and rows afresh from the languages at each call and keeps nothing.
 * ShownGlossary::toggle() switches between open and closed, pausing the clock or giving it back,
 * and marks the change for takeChanged().
 */
#include "animation/glossary.h"

#include <array>
#include <string_view>

#include "animation/teacher_keys.h"

namespace u235 {

namespace {

// The scene's terms, in the order a pupil meets them in a run.
constexpr std::array kTerms{
    Text::TermNeutron,       Text::TermNucleus,     Text::TermUranium,        Text::TermFission,
    Text::TermSlowNeutron,   Text::TermCompound,    Text::TermFissionProduct, Text::TermKrypton,
    Text::TermBarium,        Text::TermFastNeutron, Text::TermEnergy,         Text::TermHeat,
    Text::TermChainReaction, Text::TermMassNumber,  Text::TermAtomicNumber,
};

// Every key that closes the glossary, as the status line names keys: "G, Esc".
std::string closingKeys() {
    std::string keys;
    for (const Playback playback : {Playback::ToggleGlossary, Playback::LeaveFullScreen}) {
        keys += (keys.empty() ? "" : ", ") + std::string(keyLabel(playback));
    }
    return keys;
}

}  // namespace

Glossary glossaryOf(Language shown, std::optional<Language> second) {
    // With no second language the one shown takes the second column; if the result is German,
    // `beside` stays empty and the rows get an empty string there.
    const Language beside = second.value_or(shown);
    Glossary glossary;
    glossary.title = text(shown, Text::GlossaryTitle);
    glossary.note = text(shown, Text::GlossaryNote);
    glossary.hint = text(shown, Text::GlossaryHint, {{"keys", closingKeys()}});
    glossary.germanHeading = text(kGerman, Text::LanguageName);
    if (beside != kGerman) {
        glossary.beside = beside;
        glossary.besideHeading = text(beside, Text::LanguageName);
    }
    for (const Text term : kTerms) {
        glossary.entries.push_back(
            {std::string(germanText(term)), glossary.beside ? text(beside, term) : std::string()});
    }
    return glossary;
}

bool ShownGlossary::toggle(Clock& clock, std::int64_t wallMs) {
    m_shown = !m_shown;
    m_changed = true;
    if (m_shown) {
        // Read before the clock is stopped, or closing would return to the glossary's own pause: a
        // run paused before stays paused, a running one goes on.
        m_pausedBefore = clock.paused();
        clock.setPaused(true, wallMs);
    } else {
        clock.setPaused(m_pausedBefore, wallMs);
    }
    return m_shown;
}

}  // namespace u235

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "animation/clock.h"
#include "language/language.h"

namespace u235 {

/// One term of the glossary: German with its article and plural, and beside it the same term as
/// the other language's school physics says it (empty where the glossary has one column).
struct GlossaryEntry {
    std::string german;
    std::string beside;

    friend bool operator==(const GlossaryEntry&, const GlossaryEntry&) = default;
};

/// The glossary of the scene's terms as G shows it over the scene and the page prints it: its
/// heading, note and hint in the language shown, the German terms, and beside them the terms in
/// the second language, or in the language shown where none is chosen. German alone has one
/// column.
struct Glossary {
    std::string title;
    /// Says that "Nuklitrese" is this animation's own word for the fission of a nucleus.
    std::string note;
    /// The keys that close it.
    std::string hint;
    /// The languages of the two columns; `beside` is empty where there is one column.
    Language german = kGerman;
    std::optional<Language> beside;
    /// Each column's heading: its language's own name.
    std::string germanHeading;
    std::string besideHeading;
    std::vector<GlossaryEntry> entries;

    friend bool operator==(const Glossary&, const Glossary&) = default;
};

/// The glossary shown in that language, beside German the second language if one is chosen,
/// else the language shown.
Glossary glossaryOf(Language shown, std::optional<Language> second);

/// Whether G shows the glossary: it holds the run while it stands, and closing it returns the run
/// to the pause it had.
class ShownGlossary {
public:
    bool shown() const { return m_shown; }
    /// The glossary while it is shown, empty while it is closed.
    std::optional<Glossary> in(Language shown, std::optional<Language> second) const {
        return m_shown ? std::optional(glossaryOf(shown, second)) : std::nullopt;
    }
    /// Opens or closes it at wallMs; tells whether it opened.
    bool toggle(Clock& clock, std::int64_t wallMs);
    /// The languages shown changed: its words change with them while it is shown.
    void wordsChanged() { m_changed = m_changed || m_shown; }
    /// Whether it opened, closed or changed its words since the last call.
    bool takeChanged() { return std::exchange(m_changed, false); }

private:
    bool m_shown = false;
    bool m_changed = false;
    bool m_pausedBefore = false;  // what closing it returns to
};

}  // namespace u235

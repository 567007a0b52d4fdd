#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "animation/shown_scene.h"
#include "language/language.h"
#include "scene/scene.h"

namespace u235 {

/// The languages a session shows: the run's own, which T turns back to, the second one T and a
/// tap turn to, the language every text is shown in, and the one caption a tap shows aside.
class ShownLanguages {
public:
    explicit ShownLanguages(Language language) : m_shown(language), m_first(language) {}

    Language shown() const { return m_shown; }
    Language first() const { return m_first; }
    std::optional<Language> second() const { return m_second; }
    /// The language T and a tap turn to from the language shown.
    Language toggled() const {
        return m_shown == m_first ? otherLanguage(m_first, m_second) : m_first;
    }
    /// The caption tapped, in the language T turns to; none while none is.
    std::optional<ShownScene::Aside> aside() const;

    /// These tell whether the words shown changed. Makes that the run's language and shows it.
    bool setFirst(Language language);
    bool show(Language language);
    bool setSecond(std::optional<Language> second);
    /// A tap at that point of the scene, in twips; only with a second language chosen.
    bool tap(const Scene& scene, double x, double y);
    /// Whether the language shown changed since the last call.
    bool takeChanged() { return std::exchange(m_changed, false); }

private:
    Language m_shown;
    Language m_first;
    std::optional<Language> m_second;
    std::optional<std::size_t> m_aside;  // the caption tapped, by its element's index
    bool m_changed = false;
};

}  // namespace u235

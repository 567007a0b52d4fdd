#include "animation/shown_languages.h"

#include <cstddef>
#include <variant>

namespace u235 {

std::optional<ShownScene::Aside> ShownLanguages::aside() const {
    if (!m_aside) {
        return std::nullopt;
    }
    return ShownScene::Aside{*m_aside, toggled()};
}

bool ShownLanguages::setFirst(Language language) {
    m_first = language;
    return show(language);
}

bool ShownLanguages::show(Language language) {
    if (language == m_shown) {
        return false;
    }
    m_shown = language;
    m_changed = true;
    // A caption tapped shows in the language T turned from; the words turn whole.
    m_aside.reset();
    return true;
}

bool ShownLanguages::setSecond(std::optional<Language> second) {
    if (second == m_second) {
        return false;
    }
    m_second = second;
    m_aside.reset();
    return true;
}

bool ShownLanguages::tap(const Scene& scene, double x, double y) {
    if (!m_second) {
        return false;
    }
    // The label on top: the last in the scene's order that shows there.
    std::optional<std::size_t> tapped;
    const auto& elements = scene.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto* label = std::get_if<Label>(&elements[i]);
        if (label && label->visible && !label->caption.empty() && label->rect.left <= x &&
            x < label->rect.right() && label->rect.top <= y && y < label->rect.bottom()) {
            tapped = i;
        }
    }
    // The same caption tapped again shows as the rest.
    const std::optional<std::size_t> aside = tapped == m_aside ? std::nullopt : tapped;
    if (aside == m_aside) {
        return false;
    }
    m_aside = aside;
    return true;
}

}  // namespace u235

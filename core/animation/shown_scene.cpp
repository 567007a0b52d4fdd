#include "animation/shown_scene.h"

#include <string>
#include <variant>

namespace u235 {

const Scene& ShownScene::in(Language language) const {
    if (!m_stale && language == m_language) {
        return m_shown;
    }
    m_stale = false;
    m_language = language;
    // Assigned over the same number of elements, which keep their places.
    m_shown = m_scene;
    if (language == kGerman) {
        // The scene's own words.
        return m_shown;
    }
    m_shown.form().caption = shownText(language, m_scene.form().caption);
    for (const Element& element : m_scene.elements()) {
        const std::string* caption = nullptr;
        if (const auto* button = std::get_if<CommandButton>(&element)) {
            caption = &button->caption;
        } else if (const auto* label = std::get_if<Label>(&element)) {
            caption = &label->caption;
        }
        if (caption) {
            m_shown.set(nameOf(element), Property::Caption,
                        std::string(shownText(language, *caption)));
        }
    }
    return m_shown;
}

}  // namespace u235

#include "animation/shown_scene.h"

#include <string>
#include <variant>

namespace u235 {

namespace {

// The caption of a button or a label; null for any other element.
const std::string* captionOf(const Element& element) {
    if (const auto* button = std::get_if<CommandButton>(&element)) {
        return &button->caption;
    }
    if (const auto* label = std::get_if<Label>(&element)) {
        return &label->caption;
    }
    return nullptr;
}

}  // namespace

const Scene& ShownScene::in(Language language, std::optional<Aside> aside) const {
    if (!m_stale && language == m_language && aside == m_aside) {
        return m_shown;
    }
    m_stale = false;
    m_language = language;
    m_aside = aside;
    // Assigned over the same number of elements, which keep their places.
    m_shown = m_scene;
    if (language == kGerman && !aside) {
        // The scene's own words.
        return m_shown;
    }
    m_shown.form().caption = shownText(language, m_scene.form().caption);
    const auto& elements = m_scene.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (const std::string* caption = captionOf(elements[i])) {
            const Language shown = aside && aside->element == i ? aside->language : language;
            m_shown.set(nameOf(elements[i]), Property::Caption,
                        std::string(shownText(shown, *caption)));
        }
    }
    return m_shown;
}

}  // namespace u235

#pragma once

#include <cstddef>
#include <optional>

#include "language/language.h"
#include "scene/scene.h"

namespace u235 {

/// The scene as a pupil sees it: the handlers' scene with each caption in the language shown,
/// made anew only when asked for after the handlers ran or in another language. It stays the
/// same object, with its elements in the same places, whatever the language: a front end keeps a
/// reference to it (the window's screen reader interfaces to its labels) across L.
class ShownScene {
public:
    /// One caption shown in another language than the rest: the element by its index in the
    /// scene's elements.
    struct Aside {
        std::size_t element = 0;
        Language language;
        friend bool operator==(const Aside&, const Aside&) = default;
    };

    /// The handlers' scene, which must outlive this.
    explicit ShownScene(const Scene& scene) : m_scene(scene), m_shown(scene) {}
    ShownScene(const ShownScene&) = delete;
    ShownScene& operator=(const ShownScene&) = delete;

    /// The scene with its captions in that language, but for the one aside, if any.
    const Scene& in(Language language, std::optional<Aside> aside = std::nullopt) const;
    /// The handlers changed the scene.
    void changed() { m_stale = true; }

private:
    const Scene& m_scene;
    mutable Scene m_shown;
    mutable Language m_language = kGerman;  // the language m_shown is in: the scene's own
    mutable std::optional<Aside> m_aside;
    mutable bool m_stale = false;
};

}  // namespace u235

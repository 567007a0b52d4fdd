#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "scene/colour.h"
#include "scene/element.h"
#include "scene/element_names.h"
#include "scene/property.h"
#include "scene/units.h"

namespace u235 {

/// The window Form1 and its elements: plain values, nothing drawn here. The set of elements is
/// fixed when the scene is built; only their properties change.
class Scene {
public:
    Scene(Form form, std::vector<Element> elements);
    // A copy orders its own elements; a move keeps the buffer the order points into.
    Scene(const Scene& other);
    Scene& operator=(const Scene& other);
    Scene(Scene&&) noexcept = default;
    Scene& operator=(Scene&&) noexcept = default;

    /// The window itself.
    Form& form() { return m_form; }
    const Form& form() const { return m_form; }

    /// Every element in the order it was built.
    const std::vector<Element>& elements() const { return m_elements; }

    /// The element of that name, or nullptr.
    Element* find(std::string_view name);
    const Element* find(std::string_view name) const;

    /// The element of that name and kind, or nullptr.
    template <typename T>
    T* find(std::string_view name) {
        Element* e = find(name);
        return e ? std::get_if<T>(e) : nullptr;
    }
    template <typename T>
    const T* find(std::string_view name) const {
        const Element* e = find(name);
        return e ? std::get_if<T>(e) : nullptr;
    }

    /// The windowless elements (labels, shapes, lines, the image) from the lowest layer up:
    /// the order in which they are painted.
    const std::vector<const Element*>& paintOrder() const { return m_paintOrder; }

    /// The same scene less the named element, as if the table had never listed it: what a
    /// handler then does to that element fails.
    Scene without(std::string_view name) const;

    /// Sets one property of the named element (or of "Form1") and tells how it went.
    Status set(std::string_view name, Property property, const Value& value);

    /// Moves the named Shape: Left in scene units, and optionally Top (twips), Width (scene units)
    /// and Height (twips); what is omitted keeps its value. All or nothing.
    Status move(std::string_view name, float left, std::optional<float> top = std::nullopt,
                std::optional<float> width = std::nullopt,
                std::optional<float> height = std::nullopt);

private:
    void orderLayers();
    void indexNames();
    // A copy's orders are the original's: a session copies its scene at every tick, and sorting
    // them anew took about a twentieth of the page's script in a frame.
    void takeOrdersOf(const Scene& other);

    Form m_form;
    std::vector<Element> m_elements;
    std::vector<const Element*> m_paintOrder;
    // The elements' indices by name: a handler, the clock and the screen reader's words look
    // elements up by name many times a tick.
    std::vector<std::size_t> m_byName;
};

/// The scene as the window first shows it: Form1 and its 44 elements with every initial value.
Scene makeScene();

/// Everything a windowless element may paint, in twips: its box (a circle's square), or its
/// segment, widened by its stroke; empty for buttons and timers, which the scene does not paint.
Rect paintBounds(const Element& element);

/// The circle that a Shape draws: the smaller side of its box in twips, centred in the box.
Rect circleOf(const Shape& shape);

}  // namespace u235

/*
 * Answers questions about a scene element without the caller knowing which struct the variant
 * holds. The queries on an Element visit it: the kind comes from a compile-time mapping by type,
 * the layer and visibility from whether the struct has such a field.
 */
#include "scene/element.h"

namespace u235 {

std::string_view kindName(Kind kind) {
    switch (kind) {
        case Kind::Form:
            return "Form";
        case Kind::CommandButton:
            return "CommandButton";
        case Kind::Label:
            return "Label";
        case Kind::Shape:
            return "Shape";
        case Kind::Line:
            return "Line";
        case Kind::Image:
            return "Image";
        case Kind::Timer:
            return "Timer";
    }
    return "?";
}

namespace {
// Left without a body, so a type added to Element without its own specialisation does not build.
template <typename T>
constexpr Kind kindFor();
template <>
constexpr Kind kindFor<CommandButton>() {
    return Kind::CommandButton;
}
template <>
constexpr Kind kindFor<Label>() {
    return Kind::Label;
}
template <>
constexpr Kind kindFor<Shape>() {
    return Kind::Shape;
}
template <>
constexpr Kind kindFor<Line>() {
    return Kind::Line;
}
template <>
constexpr Kind kindFor<Image>() {
    return Kind::Image;
}
template <>
constexpr Kind kindFor<Timer>() {
    return Kind::Timer;
}
}  // namespace

Kind kindOf(const Element& element) {
    // decay_t turns const Label& into Label; the specialisations match only the bare type.
    return std::visit([](const auto& e) { return kindFor<std::decay_t<decltype(e)>>(); }, element);
}

const std::string& nameOf(const Element& element) {
    // The spelled-out return type keeps the reference; a deduced one would copy the name and leave
    // the result dangling.
    return std::visit([](const auto& e) -> const std::string& { return e.name; }, element);
}

int layerOf(const Element& element) {
    return std::visit(
        [](const auto& e) -> int {
            if constexpr (requires { e.layer; }) {
                return e.layer;
            } else {
                return 0;
            }
        },
        element);
}

bool isVisible(const Element& element) {
    return std::visit(
        [](const auto& e) -> bool {
            if constexpr (requires { e.visible; }) {
                return e.visible;
            } else {
                // Only types without a visible field get here: true for CommandButton, false for
                // Timer.
                return std::is_same_v<std::decay_t<decltype(e)>, CommandButton>;
            }
        },
        element);
}

}  // namespace u235

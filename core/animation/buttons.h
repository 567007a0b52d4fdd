#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "scene/scene.h"

namespace u235 {

/// The two push buttons of Form1; a front end knows a button by its number here.
enum class ButtonId { Command1, Command2 };

/// Every button, in the order of ButtonId.
inline constexpr std::array<ButtonId, 2> kButtons = {ButtonId::Command1, ButtonId::Command2};

/// The element a button is.
constexpr ElementName elementOf(ButtonId button) {
    return button == ButtonId::Command1 ? names::Command1 : names::Command2;
}

/// The button of that element name; empty for any other element.
std::optional<ButtonId> buttonNamed(std::string_view name);

/// The button of that number in ButtonId; empty for any other number.
std::optional<ButtonId> buttonNumbered(int number);

/// The buttons in the order Tab walks them: as readingOrder() has them, by TabIndex and the
/// scene's order among equals.
std::vector<ButtonId> tabOrder(const Scene& scene);

/// The button that takes the focus when the window opens: the first enabled one in tab order,
/// so that Space and Enter work at once; empty while none is enabled.
std::optional<ButtonId> openingFocus(const Scene& scene);

}  // namespace u235

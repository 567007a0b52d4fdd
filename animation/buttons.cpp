/*
 * Finds buttons by element name or by number and derives the keyboard order from the scene. A
 * lookup that matches nothing gives an empty optional. openingFocus walks the order that tabOrder
 * builds and takes the first enabled button.
 */
#include "buttons.h"

#include <algorithm>
#include <limits>

namespace u235 {

std::optional<ButtonId> buttonNamed(std::string_view name) {
    for (const ButtonId button : kButtons) {
        if (elementOf(button) == name) {
            return button;
        }
    }
    return std::nullopt;
}

std::optional<ButtonId> buttonNumbered(int number) {
    for (const ButtonId button : kButtons) {
        // Comparing with the known values keeps a number outside the enum from becoming an invalid
        // ButtonId.
        if (static_cast<int>(button) == number) {
            return button;
        }
    }
    return std::nullopt;
}

std::vector<ButtonId> tabOrder(const Scene& scene) {
    std::vector<ButtonId> order(kButtons.begin(), kButtons.end());
    // A button the scene lacks goes last; it can take no focus anyway.
    const auto tabIndex = [&scene](ButtonId button) {
        const auto* b = scene.find<CommandButton>(elementOf(button));
        return b ? int{b->tabIndex} : std::numeric_limits<int>::max();
    };
    // Stable, so buttons with equal TabIndex keep their order from kButtons.
    std::stable_sort(order.begin(), order.end(),
                     [&](ButtonId a, ButtonId b) { return tabIndex(a) < tabIndex(b); });
    return order;
}

std::optional<ButtonId> openingFocus(const Scene& scene) {
    for (const ButtonId button : tabOrder(scene)) {
        const auto* b = scene.find<CommandButton>(elementOf(button));
        if (b && b->enabled) {
            return button;
        }
    }
    return std::nullopt;
}

}  // namespace u235

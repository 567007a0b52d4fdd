#include "animation/buttons.h"

#include <algorithm>
#include <string>

#include "animation/description.h"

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
        if (static_cast<int>(button) == number) {
            return button;
        }
    }
    return std::nullopt;
}

std::vector<ButtonId> tabOrder(const Scene& scene) {
    // Tab walks the buttons in the order a screen reader reads them.
    std::vector<ButtonId> order;
    for (const std::string& name : readingOrder(scene, {})) {
        if (const std::optional<ButtonId> button = buttonNamed(name)) {
            order.push_back(*button);
        }
    }
    // A button the scene lacks goes last; it can take no focus anyway.
    for (const ButtonId button : kButtons) {
        if (std::find(order.begin(), order.end(), button) == order.end()) {
            order.push_back(button);
        }
    }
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

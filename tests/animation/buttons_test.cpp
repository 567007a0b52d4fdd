// Which button the focus starts on and how Tab walks them: one rule for the window and the page.
#include "animation/buttons.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace u235 {
namespace {

struct FocusCase {
    const char* name;
    bool startEnabled;
    bool endEnabled;
    std::int16_t startTab;
    std::int16_t endTab;
    std::vector<ButtonId> order;
    std::optional<ButtonId> opening;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class OpeningFocus : public ::testing::TestWithParam<FocusCase> {};

TEST_P(OpeningFocus, IsTheFirstEnabledButtonInTabOrder) {
    const FocusCase& c = GetParam();
    Scene scene = makeScene();
    auto* start = scene.find<CommandButton>(names::Command1);
    auto* end = scene.find<CommandButton>(names::Command2);
    start->enabled = c.startEnabled;
    end->enabled = c.endEnabled;
    start->tabIndex = c.startTab;
    end->tabIndex = c.endTab;
    EXPECT_EQ(tabOrder(scene), c.order);
    EXPECT_EQ(openingFocus(scene), c.opening);
}

constexpr ButtonId kStart = ButtonId::Command1;
constexpr ButtonId kEnd = ButtonId::Command2;

INSTANTIATE_TEST_SUITE_P(
    Buttons, OpeningFocus,
    ::testing::Values(
        // As the window opens: Ende is not yet enabled.
        FocusCase{"AsTheTableHasThem", true, false, 13, 14, {kStart, kEnd}, kStart},
        FocusCase{"BothEnabled", true, true, 13, 14, {kStart, kEnd}, kStart},
        // The first in order but disabled passes the focus on, whatever the table's order.
        FocusCase{"FirstDisabled", false, true, 13, 14, {kStart, kEnd}, kEnd},
        FocusCase{"OrderSwapped", true, true, 14, 13, {kEnd, kStart}, kEnd},
        FocusCase{"OrderSwappedFirstDisabled", true, false, 14, 13, {kEnd, kStart}, kStart},
        FocusCase{"NoneEnabled", false, false, 13, 14, {kStart, kEnd}, std::nullopt}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST(ButtonNames, NameAndNumberLeadBackToTheSameButton) {
    for (const ButtonId button : kButtons) {
        EXPECT_EQ(buttonNamed(elementOf(button)), button);
        EXPECT_EQ(buttonNumbered(static_cast<int>(button)), button);
        EXPECT_NE(makeScene().find<CommandButton>(elementOf(button)), nullptr);
    }
    EXPECT_EQ(buttonNamed(names::Label1), std::nullopt);
    EXPECT_EQ(buttonNumbered(-1), std::nullopt);
    EXPECT_EQ(buttonNumbered(static_cast<int>(kButtons.size())), std::nullopt);
}

}  // namespace
}  // namespace u235

// German with a second language: T shows every text in it and again in the run's own while the
// run goes on, and a tap shows one caption in it until the next tap.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "animation/session.h"
#include "language/language.h"
#include "scene/roles.h"
#include "tests/support/fixed_metrics.h"

namespace u235 {
namespace {

using testing_support::FixedMetrics;

Language named(std::string_view code) {
    return Language::named(code).value();
}

const std::string& captionOf(const Session& session, ElementName name) {
    return session.scene().find<Label>(name)->caption;
}

struct ToggleCase {
    const char* name;
    std::string_view first;
    std::optional<std::string_view> second;  // as --second or ?second= names it
    std::string_view shownAfterT;
};

class SecondLanguageTest : public ::testing::TestWithParam<ToggleCase> {};

// T turns every text to the other language and back, in the middle of a run, and the run goes
// on as a run in the first language alone: the same ticks at the same times.
TEST_P(SecondLanguageTest, TTurnsEveryTextAndBackWhileTheRunGoesOn) {
    const ToggleCase& c = GetParam();
    FixedMetrics metrics;
    Session session(makeScene(), metrics, named(c.first));
    Session alone(makeScene(), metrics, named(c.first));
    // The scene's own words, which every language shows its way.
    Session german(makeScene(), metrics, kGerman);
    if (c.second) {
        session.setSecondLanguage(Language::named(*c.second));
    }
    session.click(ButtonId::Command1, 0);
    alone.click(ButtonId::Command1, 0);
    german.click(ButtonId::Command1, 0);
    session.advanceTo(1000);
    alone.advanceTo(1000);
    german.advanceTo(1000);

    const std::optional<Outcome> turned = session.key(KeyPress{"t"}, 1000);
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->languageChanged);
    const Language other = named(c.shownAfterT);
    EXPECT_EQ(session.language(), other);
    EXPECT_EQ(session.firstLanguage(), named(c.first)) << "the run keeps its language";
    EXPECT_EQ(captionOf(session, roles::kPhase1Text),
              shownText(other, captionOf(german, roles::kPhase1Text)));
    EXPECT_EQ(session.scene().find<CommandButton>(names::Command1)->caption,
              shownText(other, german.scene().find<CommandButton>(names::Command1)->caption));
    EXPECT_EQ(session.summary(), summaryOf(german.scene(), false, other))
        << "a screen reader hears what is shown";
    EXPECT_EQ(turned->announcements, std::vector<std::string>{session.summary()});

    // The run goes on in the other language, and T again turns it back in the middle of it.
    for (std::int64_t now = 1000; now < 4000; now = *alone.wakeAt()) {
        EXPECT_EQ(session.wakeAt(), alone.wakeAt());
        session.advanceTo(now);
        alone.advanceTo(now);
    }
    EXPECT_TRUE(session.key(KeyPress{"T"}, 4000)->languageChanged);
    EXPECT_EQ(session.language(), named(c.first));
    EXPECT_EQ(session.scene().elements(), alone.scene().elements());
    EXPECT_EQ(session.steps(), alone.steps()) << "nothing but the words changed";
    EXPECT_EQ(session.readings(), alone.readings());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondLanguageTest,
    ::testing::Values(ToggleCase{"GermanWithUkrainian", "de", "uk", "uk"},
                      ToggleCase{"ARegionAsForLang", "de", "uk-UA", "uk"},
                      ToggleCase{"GermanWithRussian", "de", "ru", "ru"},
                      ToggleCase{"NoneChosenTurnsToTheNext", "de", std::nullopt, "en"},
                      ToggleCase{"NoneChosenFromEnglish", "en", std::nullopt, "ar"},
                      ToggleCase{"TheFirstItselfTurnsToTheNext", "de", "de", "en"},
                      ToggleCase{"EnglishWithTurkish", "en", "tr", "tr"}),
    [](const ::testing::TestParamInfo<ToggleCase>& info) { return info.param.name; });

TEST(SecondLanguageSessionTest, LTurnsTheRunsLanguageAndTStillTurnsToTheSecond) {
    FixedMetrics metrics;
    Session session(makeScene(), metrics, kGerman);
    session.setSecondLanguage(named("uk"));
    session.playback(Playback::ToggleSecondLanguage, 0);
    EXPECT_EQ(session.language(), named("uk"));
    session.playback(Playback::NextLanguage, 0);
    EXPECT_EQ(session.language(), named("en")) << "L turns from the run's language";
    EXPECT_EQ(session.firstLanguage(), named("en"));
    session.playback(Playback::ToggleSecondLanguage, 0);
    EXPECT_EQ(session.language(), named("uk"));
}

// A tap on a caption, by the label's place in the scene table.
struct TapCase {
    const char* name;
    bool second;  // a second language is chosen
    // In order; none taps beside every label.
    std::vector<std::optional<ElementName>> taps;
    // The caption shown in the other language after them.
    std::optional<ElementName> aside;
};

class TapTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapTest, ATapShowsOneCaptionInTheOtherLanguageUntilTheNextTap) {
    const TapCase& c = GetParam();
    FixedMetrics metrics;
    Session session(makeScene(), metrics, kGerman);
    const Scene german = session.scene();
    if (c.second) {
        session.setSecondLanguage(named("uk"));
    }
    for (const std::optional<ElementName> name : c.taps) {
        // The middle of the label's box, or the scene's bottom right corner, where none stands.
        const Rect box =
            name ? german.find<Label>(*name)->rect
                 : Rect{german.form().clientWidth - 15, german.form().clientHeight - 15, 1, 1};
        session.tap(box.left + box.width / 2, box.top + box.height / 2);
    }
    for (const Element& element : german.elements()) {
        const auto* label = std::get_if<Label>(&element);
        if (!label) {
            continue;
        }
        const bool aside = c.aside && *c.aside == label->name;
        EXPECT_EQ(session.scene().find<Label>(ElementName(label->name))->caption,
                  aside ? shownText(named("uk"), label->caption) : label->caption)
            << label->name;
    }
    EXPECT_EQ(session.language(), kGerman) << "the rest stays German";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapTest,
    ::testing::Values(
        TapCase{"OneCaption", true, {roles::kTitle}, roles::kTitle},
        TapCase{"TheNextTapMovesIt", true, {roles::kTitle, roles::kPhase1Text}, roles::kPhase1Text},
        TapCase{"TheSameCaptionAgainReturnsIt", true, {roles::kTitle, roles::kTitle}, std::nullopt},
        TapCase{"ATapBesideReturnsIt", true, {roles::kTitle, std::nullopt}, std::nullopt},
        TapCase{"NoSecondLanguageNoChange", false, {roles::kTitle}, std::nullopt}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return info.param.name; });

TEST(SecondLanguageSessionTest, ATapIsToldToTheFrontEndAndTEndsIt) {
    FixedMetrics metrics;
    Session session(makeScene(), metrics, kGerman);
    session.setSecondLanguage(named("uk"));
    const std::vector<draw::Step> german = session.steps();
    const Rect box = session.scene().find<Label>(roles::kTitle)->rect;
    const Outcome tapped = session.tap(box.left + 30, box.top + 30);
    ASSERT_EQ(tapped.changedControls.size(), 1u);
    EXPECT_EQ(nameOf(session.scene().elements()[tapped.changedControls[0]]), roles::kTitle)
        << "the front end and a screen reader get the caption shown";
    EXPECT_NE(session.steps(), german) << "painted at once";
    session.playback(Playback::ToggleSecondLanguage, 0);
    session.playback(Playback::ToggleSecondLanguage, 0);
    EXPECT_EQ(session.steps(), german) << "T turns every caption, the one tapped too";
}

}  // namespace
}  // namespace u235

// The glossary: its words from the catalogues beside German, and G holding the run while it
// stands over the scene.
#include "animation/glossary.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "animation/session.h"
#include "tests/support/fixed_metrics.h"

namespace u235 {
namespace {

using testing_support::FixedMetrics;

// Ends the test with an exception when no language has the code, so a misspelt case cannot pass
// for a missing language.
Language named(std::string_view code) {
    return Language::named(code).value();
}

// One row of the table: `shown` and `second` go into glossaryOf, `beside` is the language expected
// in the second column. The views point at string literals, so the rows own nothing.
struct ColumnCase {
    const char* name;
    std::string_view shown;
    std::optional<std::string_view> second;
    std::optional<std::string_view> beside;  // none: German alone, one column
};

class GlossaryColumnTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(GlossaryColumnTest, GermanStandsBesideTheSecondLanguageElseBesideTheOneShown) {
    const ColumnCase& c = GetParam();
    // An absent code becomes nullopt, which glossaryOf takes as no second language having been
    // chosen.
    const std::optional<Language> second =
        c.second ? std::optional<Language>(named(*c.second)) : std::nullopt;
    const Glossary glossary = glossaryOf(named(c.shown), second);
    const std::optional<Language> beside =
        c.beside ? std::optional<Language>(named(*c.beside)) : std::nullopt;
    EXPECT_EQ(glossary.beside, beside);
    // The title follows the language shown, not the column: with English shown and Polish second,
    // the column is Polish but the title stays English.
    EXPECT_EQ(glossary.title, text(named(c.shown), Text::GlossaryTitle))
        << "headed in the language shown";
    EXPECT_EQ(glossary.germanHeading, "Deutsch");
    // An ASSERT, because front() below must not be called on an empty list.
    ASSERT_GE(glossary.entries.size(), 15u);
    EXPECT_EQ(glossary.entries.front().german, "das Neutron, die Neutronen");
    for (const GlossaryEntry& entry : glossary.entries) {
        // Checks both directions: with a second column each entry has a word in it, and without
        // one no entry does.
        EXPECT_EQ(entry.beside.empty(), !beside) << entry.german;
        if (beside) {
            // An entry whose translation is spelt exactly like the German fails here, so both
            // forms have to differ.
            EXPECT_NE(entry.beside, entry.german) << "translated: " << entry.german;
        }
    }
}

// When both are given, the second language wins over the one shown, as "en" with "pl" giving "pl"
// shows. With German shown and no second language there is nothing to set beside it, and the
// column is absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlossaryColumnTest,
    ::testing::Values(ColumnCase{"GermanAlone", "de", std::nullopt, std::nullopt},
                      ColumnCase{"GermanWithUkrainian", "de", "uk", "uk"},
                      ColumnCase{"UkrainianShownAfterT", "uk", "uk", "uk"},
                      ColumnCase{"EnglishShown", "en", std::nullopt, "en"},
                      ColumnCase{"EnglishShownWithPolish", "en", "pl", "pl"}),
    [](const ::testing::TestParamInfo<ColumnCase>& info) { return info.param.name; });

// In every language: "Nuklitrese" stays in Latin letters in the note, and the hint names the
// keys that close it.
TEST(GlossaryTest, EveryLanguageExplainsNuklitreseAndNamesTheKeys) {
    for (const Language language : Language::all()) {
        const Glossary glossary = glossaryOf(language, std::nullopt);
        EXPECT_NE(glossary.note.find("Nuklitrese"), std::string::npos) << language.code();
        EXPECT_NE(glossary.hint.find("G, Esc"), std::string::npos) << language.code();
        EXPECT_NE(glossary.title, glossary.note) << language.code();
    }
}

// A run with a glossary opened at `openAt` and closed at `closeAt`, and the same run paused by
// P between those times: the glossary holds it exactly as a pause does.
class GlossarySessionTest : public ::testing::Test {
protected:
    // Declared before the sessions because members are built in the order of declaration and both
    // sessions are given it.
    FixedMetrics m_metrics;
    Session m_session{makeScene(), m_metrics, kGerman};
    Session m_paused{makeScene(), m_metrics, kGerman};

    // Both start at 0, so their ticks fall at the same times and any later difference comes from
    // the glossary.
    void startBoth() {
        m_session.click(ButtonId::Command1, 0);
        m_paused.click(ButtonId::Command1, 0);
    }
};

TEST_F(GlossarySessionTest, GHoldsTheRunAndGAgainLetsItGoOnWhereItWas) {
    startBoth();
    m_session.advanceTo(1000);
    m_paused.advanceTo(1000);
    const std::vector<draw::Step> before = m_session.steps();

    const std::optional<Outcome> opened = m_session.key(KeyPress{"g"}, 1000);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->glossaryChanged);
    // Checked before the title is read through it on the next line.
    ASSERT_TRUE(m_session.glossary());
    EXPECT_EQ(opened->announcements, std::vector<std::string>{m_session.glossary()->title});
    // The twin pauses at the very time the glossary opens; any gap would shift its later ticks
    // against those of m_session.
    m_paused.playback(Playback::TogglePause, 1000);
    EXPECT_EQ(m_session.wakeAt(), std::nullopt) << "nothing runs while it stands";

    // P and a step do nothing while it stands; time passes.
    for (const std::string_view key : {"p", "ArrowRight", "k"}) {
        // The arrow also needs an Outcome to be there: these keys are taken while the glossary
        // stands, yet run no handler.
        EXPECT_EQ(m_session.key(KeyPress{key}, 3000)->handled, 0) << key;
    }
    // Four seconds after opening, far enough for a running scene to have moved, the elements still
    // match the paused twin.
    EXPECT_EQ(m_session.advanceTo(5000).handled, 0);
    EXPECT_EQ(m_session.scene().elements(), m_paused.scene().elements());

    // The capital letter closes what the small one opened, so the case of the key does not matter.
    const std::optional<Outcome> closed = m_session.key(KeyPress{"G"}, 5000);
    EXPECT_TRUE(closed->glossaryChanged);
    EXPECT_FALSE(m_session.glossary());
    m_paused.playback(Playback::TogglePause, 5000);
    for (std::int64_t now = 5000; m_paused.wakeAt(); now = *m_paused.wakeAt()) {
        // Compared before either session moves on, so the first tick that differs ends the test at
        // its own time.
        ASSERT_EQ(m_session.wakeAt(), m_paused.wakeAt());
        m_session.advanceTo(now);
        m_paused.advanceTo(now);
    }
    EXPECT_EQ(m_session.scene().elements(), m_paused.scene().elements());
    EXPECT_EQ(m_session.steps(), m_paused.steps());
}

// The pause at 500 comes before the glossary at 600 and has to outlast its closing at 700. Closing
// may therefore lift just the hold of the glossary, not a pause that was there already.
TEST_F(GlossarySessionTest, EscapeClosesItAndARunPausedBeforeStaysPaused) {
    startBoth();
    m_session.playback(Playback::TogglePause, 500);
    m_session.key(KeyPress{"g"}, 600);
    const std::optional<Outcome> escaped = m_session.key(KeyPress{"Escape"}, 700);
    ASSERT_TRUE(escaped) << "Escape is taken while the glossary stands";
    EXPECT_TRUE(escaped->glossaryChanged);
    EXPECT_FALSE(m_session.glossary());
    EXPECT_TRUE(m_session.clock().paused());
    // nullopt means the session leaves the key alone, where the same key gave an Outcome while the
    // glossary stood.
    EXPECT_EQ(m_session.key(KeyPress{"Escape"}, 800), std::nullopt)
        << "and the platform's again once it is closed";
}

// No run is started here: the glossary opens at time 0 over the untouched scene.
TEST_F(GlossarySessionTest, ItsWordsFollowTAndL) {
    m_session.setSecondLanguage(named("uk"));
    m_session.key(KeyPress{"g"}, 0);
    EXPECT_EQ(m_session.glossary()->beside, named("uk"));
    // German was shown until now, with Ukrainian in the second column; the toggle makes Ukrainian
    // the language shown, and the open glossary is retitled without being closed.
    const Outcome turned = m_session.playback(Playback::ToggleSecondLanguage, 0);
    EXPECT_TRUE(turned.glossaryChanged);
    EXPECT_EQ(m_session.glossary()->title, text(named("uk"), Text::GlossaryTitle));
    // The step goes to English, the language after German, although Ukrainian was on show: turning
    // counts from the run's first language.
    EXPECT_TRUE(m_session.playback(Playback::NextLanguage, 0).glossaryChanged);
    EXPECT_EQ(m_session.glossary()->title, text(named("en"), Text::GlossaryTitle));
}

}  // namespace
}  // namespace u235

// The session in every language: the same run, each text from its catalogue, and L turning the
// language while the run goes on.
#include "language/language.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "animation/session.h"
#include "scene/roles.h"
#include "tests/support/fixed_metrics.h"

namespace u235 {
namespace {

using testing_support::FixedMetrics;

Language english() {
    return Language::named("en").value();
}

// Buttons and labels have captions; other elements give the empty string. That string is static
// because the function returns a reference, which must outlive the call.
const std::string& captionOf(const Element& element) {
    if (const auto* button = std::get_if<CommandButton>(&element)) {
        return button->caption;
    }
    static const std::string kNone;
    const auto* label = std::get_if<Label>(&element);
    return label ? label->caption : kNone;
}

// A German text the core shows is a message of the catalogues, unless it is a number or an
// element's symbol, which read alike in every language.
bool translatable(std::string_view german) {
    // "235" has no letter and "Ba" is too short, so neither needs a message, while "Start" does.
    // The cast matters because isalpha is undefined for negative values, which the bytes of an
    // umlaut can be where char is signed.
    return std::any_of(german.begin(), german.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }) &&
           german.size() > 2;
}

// Looks for the whole text, letter for letter, in the German row of the catalogue; part of a
// message does not count.
bool inCatalogue(std::string_view german) {
    const auto& source = catalogue::kTexts[kGerman.index()];
    return std::find(source.begin(), source.end(), german) != source.end();
}

// The same run in German and in another language, side by side.
class LanguageTest : public ::testing::TestWithParam<std::string_view> {
protected:
    LanguageTest()
        : m_language(Language::named(GetParam()).value()),
          m_german(makeScene(), m_metrics, kGerman),
          m_shown(makeScene(), m_metrics, m_language) {}

    // Both sessions as one front end sees them after the same input.
    void expectAlike(const Outcome& german, const Outcome& shown, const std::string& at) {
        EXPECT_EQ(german.handled, shown.handled) << at;
        EXPECT_EQ(german.changedControls, shown.changedControls) << at;
        // The sizes have to agree for the loop over the announcements below, which takes its count
        // from the German ones and reads the others with at().
        EXPECT_EQ(german.announcements.size(), shown.announcements.size()) << at;
        EXPECT_EQ(m_german.wakeAt(), m_shown.wakeAt()) << at;
        const Scene& de = m_german.scene();
        const Scene& other = m_shown.scene();
        // The German text serves as the key: what the other session shows has to be the
        // translation of what the German one shows at the same moment.
        EXPECT_EQ(other.form().caption, shownText(m_language, de.form().caption)) << at;
        // Elements are paired by index, so both scenes must hold the same elements in the same
        // order.
        for (std::size_t i = 0; i < de.elements().size(); ++i) {
            const std::string& caption = captionOf(de.elements()[i]);
            // Depends on the German caption alone, so a new German text that was not added to the
            // catalogue fails under each language, German included.
            EXPECT_TRUE(!translatable(caption) || inCatalogue(caption)) << at << ": " << caption;
            EXPECT_EQ(captionOf(other.elements()[i]), shownText(m_language, caption)) << at;
        }
        // The expected summary and readings are worked out from the German scene, so a shown scene
        // that had drifted from it would be noticed here too.
        EXPECT_EQ(m_shown.summary(), summaryOf(de, false, m_language)) << at;
        EXPECT_EQ(m_shown.readings(), readingsOf(de, false, m_language)) << at;
        // For German the two sessions are the same run twice, and the inequalities below could not
        // hold.
        if (m_language != kGerman) {
            EXPECT_NE(m_shown.summary(), m_german.summary()) << at;
            for (std::size_t i = 0; i < german.announcements.size(); ++i) {
                EXPECT_NE(german.announcements[i], shown.announcements.at(i)) << at;
            }
            // The status may be empty, and two empty lines are equal without anything being
            // untranslated.
            EXPECT_TRUE(m_german.status().empty() || m_german.status() != m_shown.status()) << at;
        }
    }

    // The order of these four matters: the metrics and the language are handed to the sessions in
    // the constructor and have to be built first.
    FixedMetrics m_metrics;
    Language m_language;
    Session m_german;
    Session m_shown;
};

TEST_P(LanguageTest, EveryTextOfARunComesFromTheCatalogueAtTheStartAfterEachEventAndAtRest) {
    // Nothing has happened yet, so two empty outcomes stand in and the scene, summary and readings
    // are what is really compared.
    expectAlike(Outcome{}, Outcome{}, "at the start");
    std::int64_t now = 0;
    // C++ leaves open which argument is evaluated first. That does no harm, as each call touches
    // its own session.
    expectAlike(m_german.click(ButtonId::Command1, now), m_shown.click(ButtonId::Command1, now),
                "Start");
    int events = 0;
    // The German session sets the time for both; expectAlike has already checked that the other is
    // due at the same moment. The loop ends when nothing more is due.
    while (const std::optional<std::int64_t> due = m_german.wakeAt()) {
        now = *due;
        const Outcome german = m_german.advanceTo(now);
        const Outcome shown = m_shown.advanceTo(now);
        // Adds 0 or 1 for a tick, however many announcements it made. The click on Start is
        // outside the loop and is not counted.
        events += !german.announcements.empty();
        expectAlike(german, shown, "at " + std::to_string(now) + " ms");
    }
    EXPECT_EQ(events, 3) << "the capture, the burst and the rest";
    // Runs at the time of the last tick, with the run at rest, to bring the status line for a
    // changed pace and a pause under the same checks.
    for (const Playback pace : {Playback::Slower, Playback::TogglePause}) {
        expectAlike(m_german.playback(pace, now), m_shown.playback(pace, now), "slowed, paused");
    }
}

// Taken from Language::all(), so a language added there is tested without a change here.
std::vector<std::string_view> everyCode() {
    std::vector<std::string_view> codes;
    for (const Language language : Language::all()) {
        codes.push_back(language.code());
    }
    return codes;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageTest, ::testing::ValuesIn(everyCode()),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                             // The code becomes part of the test's name, where GoogleTest accepts
                             // letters, digits and underscores; a code with a hyphen would need
                             // converting first.
                             return std::string(info.param);
                         });

// Compares with texts written out here instead of catalogue lookups, because a wrong or swapped
// catalogue entry would agree with itself in the tests above. A deliberate change of wording has
// to be made in both places.
TEST(LanguageSessionTest, EnglishReadsAsAPhysicsTeacherWouldWriteIt) {
    FixedMetrics metrics;
    Session session(makeScene(), metrics, english());
    EXPECT_EQ(session.scene().form().caption, "The Basics of Nuclear Fission");
    EXPECT_EQ(session.scene().find<Label>(roles::kTitle)->caption,
              "The process of Nuklitrese by neutron capture in uranium-235");
    EXPECT_EQ(session.scene().find<CommandButton>(names::Command2)->caption, "Quit");
    const Outcome start = session.click(ButtonId::Command1, 0);
    EXPECT_EQ(session.scene().find<CommandButton>(names::Command1)->caption, "Again");
    EXPECT_EQ(
        start.announcements,
        std::vector<std::string>{"Start: the neutron glides off towards the uranium-235 nucleus."});
    EXPECT_EQ(session.readings().at(2).text, "uranium-235: mass number 235, atomic number 92");
    // One step slower gives 1/2, and the pause after it must keep that pace in the line instead of
    // replacing it.
    session.playback(Playback::Slower, 0);
    session.playback(Playback::TogglePause, 0);
    EXPECT_EQ(session.status(), "Paused (Slow motion: 1/2) – P: resume, →: one step");
}

TEST(LanguageSessionTest, TheLKeyTurnsTheLanguageWhileTheRunGoesOn) {
    FixedMetrics metrics;
    Session session(makeScene(), metrics, kGerman);
    // The twin stays in German throughout and shows what the run would have done had nobody turned
    // the language.
    Session german(makeScene(), metrics, kGerman);
    session.click(ButtonId::Command1, 0);
    german.click(ButtonId::Command1, 0);
    session.advanceTo(100);
    german.advanceTo(100);
    // A copy taken before the turn, to show afterwards that the painting has changed though the
    // time is still 100.
    const std::vector<draw::Step> germanSteps = session.steps();
    // A front end may keep the scene it reads: the same object in every language.
    const Scene* const shown = &session.scene();

    const std::optional<Outcome> turned = session.key(KeyPress{"l"}, 100);
    EXPECT_EQ(&session.scene(), shown);
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->languageChanged);
    EXPECT_EQ(session.language(), english());
    EXPECT_EQ(turned->announcements, std::vector<std::string>{session.summary()})
        << "a screen reader hears the new summary once";
    // The expected summary comes from the twin's scene, so the turn may change the words but not
    // the state they describe.
    EXPECT_EQ(session.summary(), summaryOf(german.scene(), false, english()));
    EXPECT_TRUE(turned->readingsChanged);
    // This local shares its name with the namespace used in the list below. That works because a
    // name before :: is looked up among namespaces and types, not variables.
    const auto& names = turned->changedControls;
    for (const ElementName name :
         {names::Command1, names::Command2, roles::kTitle, roles::kPhase1Text}) {
        const auto& elements = session.scene().elements();
        // changedControls holds positions in elements(), so each is turned into a name before
        // comparing; the order of the changes is left free.
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](std::size_t i) {
            return nameOf(elements[i]) == name;
        })) << name;
    }
    EXPECT_NE(session.steps(), germanSteps) << "the new words are painted at once";
    // Advancing to the same time again must not repeat the flag, or a front end would react to one
    // turn twice.
    EXPECT_FALSE(session.advanceTo(100).languageChanged) << "said once";

    // The run went on as it would have: the same ticks at the same times.
    for (std::int64_t now = 100; german.wakeAt(); now = *german.wakeAt()) {
        EXPECT_EQ(session.wakeAt(), german.wakeAt());
        session.advanceTo(now);
        german.advanceTo(now);
    }
    EXPECT_EQ(stageOf(session.scene()), Stage::Rest);

    // L through every further language, a key held down acting once each time, turns back to
    // German after the last: as if never turned.
    const std::vector<Language> all = Language::all();
    // The first press above led to index 1, so i is the position expected after the next one. With
    // three languages the loop would expect 2 and then 3 % 3 = 0, which is German.
    for (std::size_t i = 2; i <= all.size(); ++i) {
        EXPECT_TRUE(session.key(KeyPress{"L"}, 20'000)->languageChanged);
        // The repeat still gives an Outcome, so the key is taken, but the language stays put. If
        // it acted, the index checked next would be one too far.
        EXPECT_FALSE(session.key(KeyPress{"L", false, true}, 20'000)->languageChanged);
        EXPECT_EQ(session.language(), all[i % all.size()]);
    }
    EXPECT_EQ(session.language(), kGerman);
    EXPECT_EQ(&session.scene(), shown);
    EXPECT_EQ(session.scene().elements(), german.scene().elements());
    // After the full circle even the painting must match the twin's, so no word of another
    // language may be left behind.
    EXPECT_EQ(session.steps(), german.steps());
    EXPECT_EQ(session.readings(), german.readings());
}

// Shift+L turns back through the languages as L turns on: from German to the last, and back.
TEST(LanguageSessionTest, PreviousLanguageTurnsBackAsNextTurnsOn) {
    FixedMetrics metrics;
    Session session(makeScene(), metrics, kGerman);
    const std::vector<Language> all = Language::all();
    // Counts down with an unsigned index: the test comes before the decrement, so three languages
    // give 2, 1 and 0, and the loop stops without relying on a negative value. The first step
    // wraps from German to the last language, the final one lands on German again.
    for (std::size_t i = all.size(); i-- > 0;) {
        session.playback(Playback::PreviousLanguage, 0);
        EXPECT_EQ(session.language(), all[i]);
        EXPECT_EQ(session.firstLanguage(), all[i]) << "the run's own language";
    }
    session.playback(Playback::NextLanguage, 0);
    EXPECT_EQ(session.language(), all[1]);
}

TEST(LanguageSessionTest, TheStatusLineFollowsTheLanguageAtOnce) {
    FixedMetrics metrics;
    Session session(makeScene(), metrics, kGerman);
    session.playback(Playback::TogglePause, 0);
    EXPECT_EQ(session.status(), "Angehalten – P: weiter, →: ein Schritt");
    const Outcome turned = session.playback(Playback::NextLanguage, 0);
    EXPECT_TRUE(turned.statusChanged);
    EXPECT_EQ(session.status(), "Paused – P: resume, →: one step");
    // The status line is painted last, so it is looked for in the final step. get_if gives null
    // when that step draws something other than text, hence the ASSERT before it is used.
    const auto* text = std::get_if<draw::DrawText>(&session.steps().back().operation);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->lines.at(0).text, session.status());
}

TEST(LanguageSessionTest, AFatalErrorIsReportedInTheSessionsLanguage) {
    FixedMetrics metrics;
    // The scene lacks Line2, which the handler of Start sets, so the click runs into the error on
    // purpose.
    Session session(makeScene().without(names::Line2), metrics, english());
    const Outcome start = session.click(ButtonId::Command1, 0);
    // Has to stop the test when no error was reported, because the message is read through the
    // optional next.
    ASSERT_TRUE(start.fatal);
    EXPECT_EQ(*start.fatal,
              "Run-time error in setting Visible of Line2 (unknown): element not found");
    EXPECT_EQ(session.fatalErrorTitle(), "Run-time error");
}

}  // namespace
}  // namespace u235

// What a pupil who cannot see the screen is told: the events of a run, each once and in order,
// the summary of the scene at each phase, and the nuclides read as names.
#include "animation/description.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "animation/session.h"
#include "scene/roles.h"
#include "tests/support/fixed_metrics.h"

namespace u235 {
namespace {

using testing_support::FixedMetrics;

// A run on time: the capture on the 175th tick of 16 ms, the burst 5 × 1200 ms later, the rest
// 15 × 150 ms after that.
constexpr std::int64_t kCapture = 2800;
constexpr std::int64_t kBurst = kCapture + 6000;
constexpr std::int64_t kRest = kBurst + 2250;

// The events by a word each says; every announcement must say exactly one of them.
struct Event {
    std::string_view name;
    std::vector<std::string_view> says;
};
const std::vector<Event> kEvents = {
    {"start", {"Start", "Uran-235"}},
    {"capture", {"eingefangen", "Uran-236"}},
    {"burst", {"zerplatzt", "Explosionswolke"}},
    {"rest", {"Krypton-89", "Barium-144", "drei schnelle Neutronen", "steht still"}},
};

std::string eventOf(const std::string& announcement) {
    std::string found;
    for (const Event& event : kEvents) {
        bool all = true;
        for (const std::string_view word : event.says) {
            all = all && announcement.find(word) != std::string::npos;
        }
        if (all) {
            EXPECT_TRUE(found.empty()) << "says two events: " << announcement;
            found = event.name;
        }
    }
    EXPECT_FALSE(found.empty()) << "says no event: " << announcement;
    return found;
}

class DescriptionTest : public ::testing::Test {
protected:
    DescriptionTest() : m_session(makeScene(), m_metrics) {}

    // Wakes the session exactly when it asks, up to `until`, and keeps each event it tells
    // with the time it told it. Counts the outcomes that ran handlers and told nothing.
    void runTo(std::int64_t until) {
        for (auto at = m_session.wakeAt(); at && *at <= until; at = m_session.wakeAt()) {
            m_now = *at;
            keep(m_session.advanceTo(m_now));
        }
        m_now = until;
        keep(m_session.advanceTo(m_now));
    }

    void keep(const Outcome& outcome) {
        if (outcome.announcements.empty() && outcome.handled > 0) {
            ++m_silentHandlers;
        }
        for (const std::string& said : outcome.announcements) {
            m_told.emplace_back(eventOf(said), m_now);
        }
    }

    std::vector<std::string> told() const {
        std::vector<std::string> names;
        for (const auto& [name, at] : m_told) {
            names.push_back(name);
        }
        return names;
    }

    const Reading& reading(std::string_view id) const {
        for (const Reading& r : m_session.readings()) {
            if (r.id == id) {
                return r;
            }
        }
        ADD_FAILURE() << "no reading " << id;
        static const Reading kNone;
        return kNone;
    }

    FixedMetrics m_metrics;
    Session m_session;
    std::int64_t m_now = 0;
    std::vector<std::pair<std::string, std::int64_t>> m_told;
    int m_silentHandlers = 0;
};

TEST_F(DescriptionTest, AWholeRunTellsEachEventOnceAtItsMomentAndNothingElse) {
    runTo(5000);
    EXPECT_TRUE(m_told.empty()) << "nothing at rest before the Start";
    keep(m_session.click(ButtonId::Command1, 5000));
    runTo(5000 + kRest + 60'000);
    const std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"start", 5000},
        {"capture", 5000 + kCapture},
        {"burst", 5000 + kBurst},
        {"rest", 5000 + kRest},
    };
    EXPECT_EQ(m_told, expected);
    // 175 + 5 + 15 ticks, four of them events: every other tick told nothing.
    EXPECT_EQ(m_silentHandlers, 175 + 5 + 15 - 3);
}

TEST_F(DescriptionTest, NochmalInEachPhaseStartsOverAndTellsTheNewRunWhole) {
    // Pressed during the approach, the hold, the flash, the flight and at rest.
    for (const std::int64_t at : {1000L, 5000L, kBurst, kBurst + 900, kRest + 1000}) {
        SCOPED_TRACE(at);
        Session session(makeScene(), m_metrics);
        session.click(ButtonId::Command1, 0);
        for (auto due = session.wakeAt(); due && *due <= at; due = session.wakeAt()) {
            session.advanceTo(*due);
        }
        const Outcome again = session.click(ButtonId::Command1, at);
        ASSERT_EQ(again.announcements.size(), 1U);
        EXPECT_EQ(eventOf(again.announcements[0]), "start");
        std::vector<std::string> rest;
        for (auto due = session.wakeAt(); due; due = session.wakeAt()) {
            for (const std::string& said : session.advanceTo(*due).announcements) {
                rest.push_back(eventOf(said));
            }
        }
        EXPECT_EQ(rest, (std::vector<std::string>{"capture", "burst", "rest"}));
    }
}

TEST_F(DescriptionTest, StepsWhilePausedTellTheEventTheyReachAsARunDoes) {
    m_session.playback(Playback::TogglePause, 0);
    keep(m_session.click(ButtonId::Command1, 0));
    EXPECT_EQ(told(), std::vector<std::string>{"start"}) << "a run started paused is told";
    int steps = 0;
    while (m_told.size() < kEvents.size() && steps < 1000) {
        keep(m_session.playback(Playback::Step, 0));
        ++steps;
        EXPECT_FALSE(m_session.wakeAt().has_value()) << "still paused";
    }
    EXPECT_EQ(told(), (std::vector<std::string>{"start", "capture", "burst", "rest"}));
    EXPECT_EQ(steps, 175 + 5 + 15) << "each event on the step that reaches it";
    // At rest a step does nothing and tells nothing.
    EXPECT_TRUE(m_session.playback(Playback::Step, 0).announcements.empty());
    // Nor does pausing, resuming or slowing down.
    EXPECT_TRUE(m_session.playback(Playback::TogglePause, 0).announcements.empty());
    EXPECT_TRUE(m_session.playback(Playback::Slower, 0).announcements.empty());
}

TEST_F(DescriptionTest, TheSummaryFollowsTheRun) {
    // The summary at each phase, by what it must name and what it must no longer name.
    const struct {
        std::int64_t at;  // after the Start; negative: before it
        Stage stage;
        std::vector<std::string_view> names;
        std::vector<std::string_view> notNames;
    } cases[] = {
        {-1, Stage::BeforeStart, {"Neutron", "Uran-235", "dunkelrot"}, {"Uran-236", "Pfeil"}},
        {100, Stage::Approach, {"Neutron", "gleitet", "Uran-235", "Pfeil"}, {"Uran-236"}},
        {kCapture - 100, Stage::Approach, {"Neutron", "Uran-235", "nahe"}, {"Pfeil"}},
        {kCapture, Stage::Captured, {"eingefangen", "Uran-236", "hellrot"}, {"Uran-235"}},
        {kBurst, Stage::Burst, {"zerplatzt", "Explosionswolke", "magenta"}, {"Uran"}},
        {kBurst + 300, Stage::Flight, {"zwei Spaltprodukte", "drei schnelle Neutronen"}, {"Uran"}},
        {kRest, Stage::Rest, {"Krypton-89", "Barium-144", "Pfeile", "steht still"}, {"Uran"}},
    };
    const Scene first = m_session.scene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Session session(makeScene(), m_metrics);
        if (c.at >= 0) {
            session.click(ButtonId::Command1, 0);
            for (auto due = session.wakeAt(); due && *due <= c.at; due = session.wakeAt()) {
                session.advanceTo(*due);
            }
        }
        EXPECT_EQ(stageOf(session.scene()), c.stage);
        const std::string summary = session.summary();
        for (const std::string_view name : c.names) {
            EXPECT_NE(summary.find(name), std::string::npos) << summary << " lacks " << name;
        }
        for (const std::string_view name : c.notNames) {
            EXPECT_EQ(summary.find(name), std::string::npos) << summary << " says " << name;
        }
        // It describes the picture in its own words; the captions are read on their own.
        for (const Element& e : first.elements()) {
            const auto* label = std::get_if<Label>(&e);
            if (label && label->caption.size() > 20) {
                EXPECT_EQ(summary.find(label->caption.substr(0, 20)), std::string::npos);
            }
        }
        EXPECT_EQ(summary, session.readings().front().text) << "the summary is read first";
    }
}

TEST_F(DescriptionTest, NuclidesAreReadAsNamesFromTheirLabels) {
    auto readingAt = [&](std::int64_t at, std::string_view id) {
        Session session(makeScene(), m_metrics);
        session.click(ButtonId::Command1, 0);
        for (auto due = session.wakeAt(); due && *due <= at; due = session.wakeAt()) {
            session.advanceTo(*due);
        }
        for (const Reading& r : session.readings()) {
            if (r.id == id) {
                return std::pair(r.text, r.shown);
            }
        }
        return std::pair(std::string("none"), false);
    };
    const struct {
        std::int64_t at;
        std::string_view id;
        std::string text;
        bool shown;
    } cases[] = {
        {0, "Nucleus", "Uran-235: Massenzahl 235, Ordnungszahl 92", true},
        {kCapture, "Nucleus", "Uran-236: Massenzahl 236, Ordnungszahl 92", true},
        {kBurst, "Nucleus", "Uran-236: Massenzahl 236, Ordnungszahl 92", false},
        {kBurst, "UpperFragment", "Krypton-89: Massenzahl 89, Ordnungszahl 36", false},
        {kRest, "UpperFragment", "Krypton-89: Massenzahl 89, Ordnungszahl 36", true},
        {kRest, "LowerFragment", "Barium-144: Massenzahl 144, Ordnungszahl 56", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readingAt(c.at, c.id), std::pair(c.text, c.shown)) << c.at << " " << c.id;
    }
    // The name comes from what the labels say, whatever that is.
    Scene scene = makeScene();
    ASSERT_TRUE(scene.set(roles::kNucleusSymbol, Property::Caption, std::string("Ba")) ==
                Status::Ok);
    ASSERT_TRUE(scene.set(roles::kNucleusMassNumber, Property::Caption, std::string("137")) ==
                Status::Ok);
    EXPECT_EQ(nuclideReading(scene, {roles::kNucleusMassNumber, roles::kNucleusAtomicNumber,
                                     roles::kNucleusSymbol}),
              "Barium-137: Massenzahl 137, Ordnungszahl 92");
    for (const std::string_view label :
         {roles::kNucleusMassNumber, roles::kNucleusSymbol, roles::kNucleusAtomicNumber,
          roles::kUpperFragmentMassNumber, roles::kLowerFragmentSymbol}) {
        EXPECT_TRUE(isNuclideLabel(label)) << label;
    }
    for (const std::string_view label :
         {roles::kTitle, roles::kPhase1Text, roles::kClosingText, roles::kPhase2Text}) {
        EXPECT_FALSE(isNuclideLabel(label)) << label;
    }
}

TEST_F(DescriptionTest, ThePicturesAlternativeIsThereWhileThePictureIs) {
    EXPECT_FALSE(reading("Picture").shown);
    m_session.click(ButtonId::Command1, 0);
    runTo(kBurst - 1);
    EXPECT_FALSE(reading("Picture").shown);
    runTo(kBurst);
    EXPECT_TRUE(reading("Picture").shown);
    EXPECT_NE(reading("Picture").text.find("Bumm"), std::string::npos);
    EXPECT_EQ(reading("Picture").box, m_session.scene().find<Image>(roles::kBurstPicture)->rect);
    runTo(kRest + 1000);
    EXPECT_TRUE(reading("Picture").shown) << "it stays to the end";
    const Outcome again = m_session.click(ButtonId::Command1, m_now);
    EXPECT_TRUE(again.readingsChanged);
    EXPECT_FALSE(reading("Picture").shown);
}

TEST_F(DescriptionTest, ReadingsChangesAreReportedOnceAndTheOrderFollowsTheTitle) {
    m_session.click(ButtonId::Command1, 0);
    runTo(kCapture - 1);
    const Outcome capture = m_session.advanceTo(kCapture);
    EXPECT_TRUE(capture.readingsChanged) << "the nucleus is renamed, the summary changes";
    EXPECT_FALSE(m_session.advanceTo(kCapture + 1).readingsChanged) << "reported once";
    // Read after the title, before every other label, the summary first.
    const auto& readings = m_session.readings();
    ASSERT_GE(readings.size(), 2U);
    EXPECT_EQ(readings[0].id, "Summary");
    EXPECT_EQ(readings[1].id, "Picture");
    const auto title = m_session.scene().find<Label>(roles::kTitle)->tabIndex;
    for (const Element& e : m_session.scene().elements()) {
        const auto* label = std::get_if<Label>(&e);
        if (label && label->tabIndex > title) {
            EXPECT_GT(label->tabIndex, readings[1].order) << label->name;
        }
    }
    EXPECT_GT(readings[0].order, title);
}

// The one reading order both front ends follow: by TabIndex across labels, readings and buttons
// alike, so that a label numbered after the buttons is read after them; the scene's order among
// equals; the status line last.
struct OrderCase {
    const char* what;
    std::vector<std::pair<ElementName, std::int16_t>> tabIndexes;  // changed from the table's
    std::vector<std::string> expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.what;
}

class ReadingOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReadingOrderTest, FollowsTabIndexAcrossTextsAndButtons) {
    Scene scene = makeScene();
    for (const auto& [name, tabIndex] : GetParam().tabIndexes) {
        if (auto* label = scene.find<Label>(name)) {
            label->tabIndex = tabIndex;
        } else {
            scene.find<CommandButton>(name)->tabIndex = tabIndex;
        }
    }
    EXPECT_EQ(readingOrder(scene, readingsOf(scene)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Description, ReadingOrderTest,
    ::testing::Values(
        // The table's: Label13 (phase 2's text) is 1, the nucleus's labels 2, 3, 5, Label4 4,
        // the fragments' 6 to 11, Label12 12, Start 13, Ende 14.
        OrderCase{"as_the_table_has_it",
                  {},
                  {"Label1", "Summary", "Picture", "Label13", "Nucleus", "Label4", "UpperFragment",
                   "LowerFragment", "Label12", "Command1", "Command2", "Status"}},
        OrderCase{"a_label_after_the_buttons",
                  {{names::Label12, 15}},
                  {"Label1", "Summary", "Picture", "Label13", "Nucleus", "Label4", "UpperFragment",
                   "LowerFragment", "Command1", "Command2", "Label12", "Status"}},
        OrderCase{"a_label_between_the_buttons",
                  {{names::Label4, 14}, {names::Command2, 20}},
                  {"Label1", "Summary", "Picture", "Label13", "Nucleus", "UpperFragment",
                   "LowerFragment", "Label12", "Command1", "Label4", "Command2", "Status"}},
        OrderCase{"equals_in_the_scenes_order",
                  {{names::Label12, 13}, {names::Label13, 13}},
                  {"Label1", "Summary", "Picture", "Nucleus", "Label4", "UpperFragment",
                   "LowerFragment", "Command1", "Label12", "Label13", "Command2", "Status"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.what; });

}  // namespace
}  // namespace u235

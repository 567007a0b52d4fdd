// The session as every front end meets it: clicks and the wall time in, what to carry out out.
#include "animation/session.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "scene/repaint.h"
#include "scene/roles.h"
#include "tests/support/fixed_metrics.h"

namespace u235 {
namespace {

using testing_support::FixedMetrics;

constexpr PixelRect kDevice{0, 0, 994, 760};

class SessionTest : public ::testing::Test {
protected:
    explicit SessionTest(Scene scene = makeScene())
        : m_session(std::move(scene), m_metrics, kGerman) {}

    // A front end that wakes the session exactly when asked, up to wall time `until`; the
    // outcomes' handlers added up.
    int runTo(std::int64_t until) {
        int handled = 0;
        for (auto at = m_session.wakeAt(); at && *at <= until; at = m_session.wakeAt()) {
            m_now = *at;
            handled += m_session.advanceTo(m_now).handled;
        }
        m_now = until;
        return handled + m_session.advanceTo(m_now).handled;
    }

    std::vector<std::string> namesOf(const std::vector<std::size_t>& indices) const {
        std::vector<std::string> names;
        for (const std::size_t i : indices) {
            std::visit([&](const auto& e) { names.push_back(e.name); },
                       m_session.scene().elements()[i]);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    FixedMetrics m_metrics;
    Session m_session;
    std::int64_t m_now = 0;
};

TEST_F(SessionTest, AtRestNothingIsDueAndNothingRuns) {
    EXPECT_FALSE(m_session.wakeAt().has_value());
    const Outcome later = m_session.advanceTo(60'000);
    EXPECT_EQ(later.handled, 0);
    EXPECT_TRUE(later.changedControls.empty());
    EXPECT_FALSE(m_session.ended());
}

TEST_F(SessionTest, StartReportsTheControlsItChangedAndAsksToBeWokenForTheFirstTick) {
    const Outcome start = m_session.click(ButtonId::Command1, 1000);
    EXPECT_EQ(start.handled, 1);
    EXPECT_FALSE(start.ended);
    EXPECT_FALSE(start.fatal);
    // Start becomes Nochmal and Ende is enabled; the mass number takes its size and place for
    // the run, and the closing text its place. The texts of phase 1 were shown already.
    EXPECT_EQ(namesOf(start.changedControls),
              (std::vector<std::string>{names::Command1, names::Command2, roles::kClosingText,
                                        roles::kNucleusMassNumber}));
    EXPECT_EQ(m_session.wakeAt(), std::optional<std::int64_t>(1016));
    // Reported once: the same controls are not reported again.
    EXPECT_TRUE(m_session.advanceTo(1000).changedControls.empty());
}

TEST_F(SessionTest, AWholeRunOnTimeTakesItsTicksAndComesToRest) {
    m_session.click(ButtonId::Command1, 0);
    // 175 ticks of phase 1, 5 of phase 2 and 15 of phase 3, over 2.8 + 6.0 + 2.25 s.
    EXPECT_EQ(runTo(2800), 175);
    EXPECT_EQ(m_session.scene().find<Label>(roles::kNucleusMassNumber)->caption, "236");
    EXPECT_EQ(runTo(8800), 5);
    EXPECT_EQ(runTo(11'050), 15);
    EXPECT_FALSE(m_session.wakeAt().has_value()) << "the resting scene asks for nothing";
    EXPECT_TRUE(m_session.scene().find<Label>(roles::kClosingText)->visible);
}

TEST_F(SessionTest, EndIsReportedOnceAndNothingRunsAfterIt) {
    m_session.click(ButtonId::Command1, 0);
    const Outcome end = m_session.click(ButtonId::Command2, 500);
    EXPECT_TRUE(end.ended);
    EXPECT_FALSE(end.fatal);
    EXPECT_TRUE(end.changedControls.empty());
    EXPECT_TRUE(m_session.ended());
    EXPECT_FALSE(m_session.wakeAt().has_value());
    const Outcome after = m_session.click(ButtonId::Command1, 600);
    EXPECT_FALSE(after.ended) << "said once";
    EXPECT_EQ(after.handled, 0);
    EXPECT_EQ(m_session.advanceTo(60'000).handled, 0);
}

TEST_F(SessionTest, ADisabledButtonDoesNothing) {
    const Outcome end = m_session.click(ButtonId::Command2, 0);
    EXPECT_EQ(end.handled, 0);
    EXPECT_FALSE(end.ended);
    EXPECT_FALSE(m_session.ended());
}

class BrokenSceneTest : public SessionTest {
protected:
    BrokenSceneTest() : SessionTest(makeScene().without(names::Line2)) {}
};

TEST_F(BrokenSceneTest, AFatalErrorEndsTheProgramWithItsGermanText) {
    const Outcome start = m_session.click(ButtonId::Command1, 0);
    ASSERT_TRUE(start.fatal.has_value());
    EXPECT_EQ(*start.fatal,
              "Laufzeitfehler bei Visible setzen von Line2 (unbekannt): Element nicht gefunden");
    EXPECT_FALSE(start.ended) << "a fatal error is not a normal end";
    EXPECT_TRUE(m_session.ended());
    EXPECT_FALSE(m_session.wakeAt().has_value());
    // The steps before the failing one ran; the later ones did not.
    EXPECT_TRUE(m_session.scene().find<Line>(names::Line1)->visible);
    EXPECT_FALSE(m_session.scene().find<Line>(names::Line3)->visible);
    EXPECT_EQ(m_session.advanceTo(10'000).handled, 0);
}

TEST_F(SessionTest, DamageIsTheWholeDeviceFirstThenOnlyWhatChanged) {
    EXPECT_EQ(m_session.takeDamage(DeviceScale{}, kDevice), std::vector<PixelRect>{kDevice});
    EXPECT_TRUE(m_session.takeDamage(DeviceScale{}, kDevice).empty()) << "nothing changed";

    m_session.click(ButtonId::Command1, 0);
    m_session.takeDamage(DeviceScale{}, kDevice);
    runTo(16);
    // One tick moves the neutron, and only the strip it moves along is repainted.
    const std::vector<PixelRect> tick = m_session.takeDamage(DeviceScale{}, kDevice);
    ASSERT_FALSE(tick.empty());
    for (const PixelRect& area : tick) {
        EXPECT_GE(area.top, 300);
        EXPECT_LE(area.bottom, 400);
    }

    // A device of another size, or one that lost its pixels, is painted whole.
    const PixelRect larger{0, 0, 1988, 1520};
    EXPECT_EQ(m_session.takeDamage(DeviceScale::ofPixelRatio(2), larger),
              std::vector<PixelRect>{larger});
    m_session.invalidate();
    EXPECT_EQ(m_session.takeDamage(DeviceScale::ofPixelRatio(2), larger),
              std::vector<PixelRect>{larger});
}

// A key held down sends repeats: the session takes them from the platform but acts once.
TEST_F(SessionTest, ATeachersKeyHeldDownActsOnceAndOtherKeysAreNotTaken) {
    m_session.click(ButtonId::Command1, 0);
    const struct {
        KeyPress key;
        bool taken;
        bool paused;  // afterwards
        int slowdown;
    } presses[] = {
        {{"p"}, true, true, 1},
        {{"p", false, true}, true, true, 1},  // held: still paused, not resumed
        {{"p", false, true}, true, true, 1},
        {{"p", true}, false, true, 1},  // Ctrl+P prints
        {{"-"}, true, true, 2},
        {{"-", false, true}, true, true, 2},  // held: once, not down to an eighth
        {{"k"}, true, false, 2},
        {{"x"}, false, false, 2},
    };
    std::int64_t at = 0;
    for (const auto& press : presses) {
        at += 10;
        const std::optional<Outcome> outcome = m_session.key(press.key, at);
        const std::string what = std::string(press.key.key) +
                                 (press.key.command ? " command" : "") +
                                 (press.key.repeat ? " repeat" : "");
        EXPECT_EQ(outcome.has_value(), press.taken) << what;
        EXPECT_EQ(m_session.clock().paused(), press.paused) << what;
        EXPECT_EQ(m_session.clock().slowdown(), press.slowdown) << what;
        if (press.key.repeat) {
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome->handled, 0) << what;
            EXPECT_FALSE(outcome->statusChanged) << what;
        }
    }
}

TEST_F(SessionTest, PausedNothingRunsHoweverLongAndTheTimePausedIsNotCounted) {
    m_session.click(ButtonId::Command1, 0);
    runTo(100);  // six ticks; the seventh is due at 112
    const double x = m_session.scene().find<Shape>(roles::kIncomingNeutron)->rect.left;
    m_session.playback(Playback::TogglePause, 102);
    EXPECT_FALSE(m_session.wakeAt().has_value()) << "a paused run asks for no time";
    EXPECT_EQ(m_session.advanceTo(3'600'000).handled, 0);
    EXPECT_EQ(m_session.scene().find<Shape>(roles::kIncomingNeutron)->rect.left, x)
        << "the neutron stands";
    // Due 10 ms after the pause, so 10 ms after the resume.
    m_session.playback(Playback::TogglePause, 3'600'000);
    EXPECT_EQ(m_session.wakeAt(), std::optional<std::int64_t>(3'600'010));
    EXPECT_EQ(runTo(3'600'000 + 2800), 175 - 6);
}

TEST(SessionStepTest, AStepDeliversTheNextDueTickAndOnlyIt) {
    // Paused in phase 1, in the hold (five ticks of 1200 ms of Timer2, the fifth bursting) and in
    // phase 3: each step is one tick of the timer then running, delivered at once at its due time.
    const struct {
        std::int64_t pausedAt;
        TimerId timer;
        int steps;
    } cases[] = {
        {1000, TimerId::Timer1, 3}, {3000, TimerId::Timer2, 5}, {9000, TimerId::Timer3, 3}};
    const testing_support::FixedMetrics metrics;
    for (const auto& c : cases) {
        Session session(makeScene(), metrics, kGerman);
        session.click(ButtonId::Command1, 0);
        // Woken on time, as a front end does.
        for (auto at = session.wakeAt(); at && *at <= c.pausedAt; at = session.wakeAt()) {
            session.advanceTo(*at);
        }
        session.playback(Playback::TogglePause, c.pausedAt);
        for (int i = 0; i < c.steps; ++i) {
            const std::optional<std::int64_t> due = session.clock().nextTickAt(c.timer);
            ASSERT_TRUE(due.has_value()) << c.pausedAt << ", step " << i;
            EXPECT_EQ(session.playback(Playback::Step, c.pausedAt).handled, 1);
            EXPECT_EQ(session.clock().now(), *due) << c.pausedAt << ", step " << i;
            EXPECT_FALSE(session.wakeAt().has_value()) << "still paused after a step";
        }
        if (c.timer == TimerId::Timer2) {
            EXPECT_EQ(session.scene().form().backColor, colours::kMagenta) << "the fifth bursts";
        }
    }
}

TEST_F(SessionTest, AStepOutsideAPauseOrAtRestDoesNothing) {
    EXPECT_EQ(m_session.playback(Playback::Step, 0).handled, 0) << "at rest, playing";
    m_session.playback(Playback::TogglePause, 0);
    EXPECT_EQ(m_session.playback(Playback::Step, 10).handled, 0) << "at rest, paused";
    m_session.playback(Playback::TogglePause, 20);
    m_session.click(ButtonId::Command1, 20);
    EXPECT_EQ(m_session.playback(Playback::Step, 30).handled, 0) << "playing";
}

TEST_F(SessionTest, SlowMotionStretchesTheTimeBetweenTheSameTicks) {
    // A quarter of the pace: phase 1 takes four times as long with the same 175 ticks.
    m_session.playback(Playback::Slower, 0);
    EXPECT_EQ(m_session.status(), "Zeitlupe: 1/2 – +: schneller");
    m_session.playback(Playback::Slower, 0);
    m_session.click(ButtonId::Command1, 0);
    constexpr std::int64_t kCapture = 4 * std::int64_t{2800};
    EXPECT_EQ(runTo(kCapture - 1), 174);
    EXPECT_EQ(runTo(kCapture), 1);
    EXPECT_EQ(m_session.scene().find<Label>(roles::kNucleusMassNumber)->caption, "236");
    // Never slower than an eighth, never faster than the normal pace.
    for (int i = 0; i < 5; ++i) {
        m_session.playback(Playback::Slower, m_now);
    }
    EXPECT_EQ(m_session.clock().slowdown(), 8);
    for (int i = 0; i < 5; ++i) {
        m_session.playback(Playback::Faster, m_now);
    }
    EXPECT_EQ(m_session.clock().slowdown(), 1);
    EXPECT_EQ(m_session.status(), "");
}

TEST_F(SessionTest, APauseDuringSlowMotionResumesAtTheSamePace) {
    m_session.playback(Playback::Slower, 0);
    m_session.click(ButtonId::Command1, 0);
    runTo(320);  // ten ticks at half the pace
    m_session.playback(Playback::TogglePause, 320);
    EXPECT_EQ(m_session.status(), "Angehalten (Zeitlupe: 1/2) – P: weiter, →: ein Schritt");
    m_session.playback(Playback::TogglePause, 10'000);
    EXPECT_EQ(m_session.wakeAt(), std::optional<std::int64_t>(10'032));
    EXPECT_EQ(runTo(10'000 + std::int64_t{2} * (2800 - 160)), 165);
}

TEST_F(SessionTest, TheButtonsKeepTheirMeaningWhilePaused) {
    m_session.playback(Playback::TogglePause, 0);
    // Start while paused: the run is set up and waits at its start for the resume or a step.
    const Outcome start = m_session.click(ButtonId::Command1, 100);
    EXPECT_EQ(start.handled, 1);
    EXPECT_FALSE(m_session.wakeAt().has_value());
    EXPECT_EQ(m_session.playback(Playback::Step, 200).handled, 1);
    // Nochmal while paused starts the run anew and stays paused.
    runTo(5000);
    m_session.click(ButtonId::Command1, 5000);
    EXPECT_EQ(m_session.clock().nextTickAt(TimerId::Timer1), m_session.clock().now() + 16);
    EXPECT_TRUE(m_session.clock().paused());
    EXPECT_EQ(m_session.status(), "Angehalten – P: weiter, →: ein Schritt");
    // Ende while paused ends the program.
    EXPECT_TRUE(m_session.click(ButtonId::Command2, 5100).ended);
}

TEST_F(SessionTest, TheStatusLineIsReportedOnceAndPaintedOnlyWhileThere) {
    const std::vector<draw::Step> plain = m_session.steps();
    const Outcome paused = m_session.playback(Playback::TogglePause, 0);
    EXPECT_TRUE(paused.statusChanged);
    EXPECT_EQ(m_session.status(), "Angehalten – P: weiter, →: ein Schritt");
    ASSERT_EQ(m_session.steps().size(), plain.size() + 1);
    const auto* text = std::get_if<draw::DrawText>(&m_session.steps().back().operation);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->lines.size(), 1u);
    EXPECT_EQ(text->lines[0].text, m_session.status());
    EXPECT_FALSE(m_session.advanceTo(100).statusChanged) << "said once";
    EXPECT_TRUE(m_session.playback(Playback::TogglePause, 200).statusChanged);
    EXPECT_EQ(m_session.status(), "");
    EXPECT_EQ(m_session.steps(), plain) << "at the normal pace the scene is as ever";
}

// True if two rectangles in twips share any area.
bool overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

TEST_F(SessionTest, TheStatusLineStandsClearOfEveryElementThroughoutARun) {
    m_session.playback(Playback::Slower, 0);
    m_session.click(ButtonId::Command1, 0);
    const Rect status = m_session.steps().back().bounds;
    const Rect client{0, 0, m_session.scene().form().clientWidth,
                      m_session.scene().form().clientHeight};
    EXPECT_GE(status.left, 0);
    EXPECT_LE(status.right(), client.right());
    EXPECT_LE(status.bottom(), client.bottom());
    int ticks = 0;
    for (auto at = m_session.wakeAt(); at; at = m_session.wakeAt()) {
        ticks += m_session.advanceTo(*at).handled;
        const std::vector<draw::Step>& steps = m_session.steps();
        ASSERT_EQ(steps.back().bounds, status);
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            if (!steps[i].everywhere) {
                EXPECT_FALSE(overlaps(steps[i].bounds, status)) << "step " << i << " at " << *at;
            }
        }
        for (const Element& e : m_session.scene().elements()) {
            if (const auto* button = std::get_if<CommandButton>(&e)) {
                EXPECT_FALSE(overlaps(button->rect, status)) << button->name;
            }
        }
    }
    EXPECT_EQ(ticks, 195);
}

// F fills the screen and returns from it; Escape only returns, and outside full screen it is the
// platform's (it closes a browser's dialog, say), as F is where the platform has no full screen.
TEST_F(SessionTest, FAndEscapeAskForFullScreenAndTheOwnSize) {
    enum class Do { Key, PlatformLeaves, NotAvailable };
    const struct {
        Do what;
        KeyPress key;
        bool taken;
        bool asked;  // the outcome asks the front end to change
        bool fullScreen;
    } steps[] = {
        {Do::Key, {"Escape"}, false, false, false},
        {Do::Key, {"f"}, true, true, true},
        {Do::Key, {"f", false, true}, true, false, true},  // held: once
        {Do::Key, {"f", true}, false, false, true},        // Ctrl+F finds in a browser
        {Do::Key, {"Escape"}, true, true, false},
        {Do::Key, {"Escape"}, false, false, false},
        {Do::Key, {"F"}, true, true, true},
        {Do::Key, {"F"}, true, true, false},
        {Do::Key, {"f"}, true, true, true},
        // The platform left full screen on its own: Escape is its own again.
        {Do::PlatformLeaves, {}, false, false, false},
        {Do::Key, {"Escape"}, false, false, false},
        {Do::NotAvailable, {}, false, false, false},
        {Do::Key, {"f"}, false, false, false},
    };
    m_session.click(ButtonId::Command1, 0);
    std::int64_t at = 0;
    for (const auto& step : steps) {
        at += 10;
        const std::string what = std::string(step.key.key) + " at " + std::to_string(at);
        if (step.what == Do::PlatformLeaves) {
            m_session.setFullScreen(false);
        } else if (step.what == Do::NotAvailable) {
            m_session.setFullScreenAvailable(false);
        } else {
            const std::optional<Outcome> outcome = m_session.key(step.key, at);
            ASSERT_EQ(outcome.has_value(), step.taken) << what;
            EXPECT_EQ(outcome && outcome->fullScreenChanged, step.asked) << what;
        }
        EXPECT_EQ(m_session.fullScreen(), step.fullScreen) << what;
    }
    EXPECT_FALSE(m_session.clock().paused()) << "the run went on meanwhile";
    EXPECT_EQ(m_session.clock().slowdown(), 1);
}

// WCAG's relative luminance of a colour as the screen shows it.
double luminance(Rgb colour) {
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

Rgb backgroundOf(const std::vector<draw::Step>& steps) {
    const auto* fill = std::get_if<draw::FillArea>(&steps.at(0).operation);
    return fill ? fill->colour : Rgb{};
}

bool mentions(const std::vector<std::string>& said, std::string_view word) {
    return std::ranges::any_of(
        said, [&](const std::string& s) { return s.find(word) != std::string::npos; });
}

// Asked for reduced motion, the burst does not flash the window: at every tick of a whole run the
// background stays light, while the run takes the same ticks at the same times and paints the
// same elements, the burst picture included, as a run without the request does. Without it the
// background is the one the handlers set, magenta in the burst.
TEST(ReducedMotionTest, TheBurstStaysLightAndTheRunIsOtherwiseTheSame) {
    const testing_support::FixedMetrics metrics;
    Session calm(makeScene(), metrics, kGerman);
    Session plain(makeScene(), metrics, kGerman);
    EXPECT_EQ(calm.setReducedMotion(true).handled, 0);
    calm.click(ButtonId::Command1, 0);
    plain.click(ButtonId::Command1, 0);
    const Rgb white = ColourTable::standard().table[ColourTable::kWindowBackground];
    int burstTicks = 0;
    std::vector<std::string> calmSaid;
    std::vector<std::string> plainSaid;
    for (auto at = plain.wakeAt(); at; at = plain.wakeAt()) {
        ASSERT_EQ(calm.wakeAt(), at) << "the same times";
        const Outcome c = calm.advanceTo(*at);
        const Outcome p = plain.advanceTo(*at);
        ASSERT_EQ(c.handled, p.handled) << *at;
        calmSaid.insert(calmSaid.end(), c.announcements.begin(), c.announcements.end());
        plainSaid.insert(plainSaid.end(), p.announcements.begin(), p.announcements.end());
        const std::vector<draw::Step>& calmSteps = calm.steps();
        const std::vector<draw::Step>& plainSteps = plain.steps();
        ASSERT_EQ(std::vector(calmSteps.begin() + 1, calmSteps.end()),
                  std::vector(plainSteps.begin() + 1, plainSteps.end()))
            << "the same elements at " << *at;
        const Colour set = plain.scene().form().backColor;
        EXPECT_EQ(backgroundOf(plainSteps), ColourTable::standard().resolve(set)) << *at;
        EXPECT_GE(luminance(backgroundOf(calmSteps)), 0.80) << *at;
        if (set == colours::kMagenta) {
            ++burstTicks;
            EXPECT_NE(backgroundOf(calmSteps), white) << "the burst still tints it";
            EXPECT_TRUE(calm.scene().find<Image>(roles::kBurstPicture)->visible);
            EXPECT_EQ(plain.summary().find("magenta") != std::string::npos, true);
            EXPECT_EQ(calm.summary().find("magenta"), std::string::npos) << calm.summary();
            EXPECT_EQ(calm.readings().at(0).text, calm.summary());
        } else {
            EXPECT_EQ(backgroundOf(calmSteps), backgroundOf(plainSteps)) << *at;
            EXPECT_EQ(calm.summary(), plain.summary()) << *at;
        }
    }
    EXPECT_EQ(plain.clock().now(), 11'050);
    EXPECT_GT(burstTicks, 0);
    EXPECT_TRUE(mentions(plainSaid, "magenta"));
    EXPECT_FALSE(mentions(calmSaid, "magenta"));
    ASSERT_EQ(calmSaid.size(), plainSaid.size());
}

// The request may come and go in the middle of the burst: the window and what a screen reader
// reads follow at once; at a moment without the flash nothing changes.
TEST_F(SessionTest, ReducedMotionAskedForDuringTheBurstRepaintsAndRereads) {
    m_session.takeDamage(DeviceScale{}, kDevice);
    EXPECT_FALSE(m_session.setReducedMotion(true).readingsChanged) << "nothing of it shown yet";
    EXPECT_TRUE(m_session.takeDamage(DeviceScale{}, kDevice).empty());
    m_session.setReducedMotion(false);
    m_session.click(ButtonId::Command1, 0);
    runTo(8800);
    ASSERT_EQ(m_session.scene().form().backColor, colours::kMagenta) << "in the burst";
    m_session.takeDamage(DeviceScale{}, kDevice);
    const Rgb magenta = ColourTable::standard().resolve(colours::kMagenta);
    for (const bool on : {true, false}) {
        const Outcome outcome = m_session.setReducedMotion(on);
        EXPECT_TRUE(outcome.readingsChanged) << on;
        EXPECT_EQ(m_session.readings().at(0).text, m_session.summary()) << on;
        EXPECT_EQ(m_session.takeDamage(DeviceScale{}, kDevice), std::vector<PixelRect>{kDevice})
            << on;
        EXPECT_EQ(backgroundOf(m_session.steps()) == magenta, !on);
        EXPECT_EQ(m_session.scene().form().backColor, colours::kMagenta) << "as the handler set it";
    }
}

// What the session keeps from one outcome to the next (the steps, the readings, the stage its
// announcements start from, the controls last published, the steps last painted) is what the
// scene gives afresh, through clicks, the teacher's keys and ticks in a random but repeatable
// order.
TEST_F(SessionTest, WhatItKeepsBetweenOutcomesIsWhatTheSceneGivesAfresh) {
    std::mt19937 random(19);
    std::uniform_int_distribution<int> roll(0, 99);
    std::uniform_int_distribution<int> pause(1, 2000);
    const DeviceScale scale = DeviceScale::ofPixelRatio(1.5);
    const PixelRect device{0, 0, 1491, 1140};
    m_session.takeDamage(scale, device);
    std::vector<draw::Step> painted = drawingSteps(m_session.scene(), m_metrics);
    std::vector<Element> published = m_session.scene().elements();
    int announced = 0;
    for (int event = 0; event < 20'000 && !HasFailure(); ++event) {
        const Stage before = stageOf(m_session.scene());
        const int r = roll(random);
        const bool click = r < 3;
        Outcome outcome;
        if (click) {
            outcome = m_session.click(ButtonId::Command1, m_now);
        } else if (r < 5) {
            outcome = m_session.playback(static_cast<Playback>(roll(random) % 4), m_now);
        } else if (r < 10) {
            m_now += pause(random);
            outcome = m_session.advanceTo(m_now);
        } else if (const auto at = m_session.wakeAt()) {
            m_now = std::max(m_now, *at);
            outcome = m_session.advanceTo(m_now);
        }
        const Scene& scene = m_session.scene();
        const std::string at = "event " + std::to_string(event);

        EXPECT_EQ(m_session.readings(), readingsOf(scene, false, kGerman)) << at;
        // One handler, and it announces what its change of stage (or a Start) calls for.
        if (outcome.handled == 1) {
            const std::optional<std::string> said = eventText(scene, before, click, false, kGerman);
            EXPECT_EQ(outcome.announcements,
                      said ? std::vector<std::string>{*said} : std::vector<std::string>{})
                << at;
            announced += said.has_value();
        }
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < published.size(); ++i) {
            const Element& now = scene.elements()[i];
            if ((std::holds_alternative<Label>(now) ||
                 std::holds_alternative<CommandButton>(now)) &&
                now != published[i]) {
                changed.push_back(i);
                published[i] = now;
            }
        }
        EXPECT_EQ(outcome.changedControls, changed) << at;

        std::vector<draw::Step> steps = drawingSteps(scene, m_metrics);
        if (!m_session.status().empty()) {
            ASSERT_FALSE(m_session.steps().empty());
            steps.push_back(m_session.steps().back());
            const auto* text = std::get_if<draw::DrawText>(&steps.back().operation);
            ASSERT_NE(text, nullptr) << at;
            EXPECT_EQ(text->lines.at(0).text, m_session.status()) << at;
        }
        ASSERT_EQ(m_session.steps(), steps) << at;
        if (roll(random) < 60) {
            EXPECT_EQ(m_session.takeDamage(scale, device),
                      changedAreas(painted, steps, scale, device))
                << at;
            painted = std::move(steps);
        }
    }
    EXPECT_GT(announced, 100) << "the runs reached their events";
}

}  // namespace
}  // namespace u235

namespace u235 {
namespace {

// What the bar's buttons show follows every command, whichever path gave it: a step only while
// paused, slower down to an eighth, faster up to the normal pace, and the toggles on and off.
TEST_F(SessionTest, TheBarSaysWhatEachCommandCanDoAndWhatIsOn) {
    struct Expect {
        Playback command;
        bool can;
        bool on;
    };
    const auto check = [&](std::initializer_list<Expect> expected, const char* when) {
        for (const Expect& e : expected) {
            EXPECT_EQ(m_session.canDo(e.command), e.can)
                << when << ": " << static_cast<int>(e.command);
            EXPECT_EQ(m_session.isOn(e.command), e.on)
                << when << ": " << static_cast<int>(e.command);
        }
    };
    check({{Playback::TogglePause, true, false},
           {Playback::Step, false, false},
           {Playback::Slower, true, false},
           {Playback::Faster, false, false},
           {Playback::ToggleCalm, true, false}},
          "at the start");
    m_session.playback(Playback::TogglePause, 0);
    for (int i = 0; i < 3; ++i) {
        m_session.playback(Playback::Slower, 0);
    }
    m_session.playback(Playback::ToggleCalm, 0);
    check({{Playback::TogglePause, true, true},
           {Playback::Step, true, false},
           {Playback::Slower, false, false},
           {Playback::Faster, true, false},
           {Playback::ToggleCalm, true, true}},
          "paused at an eighth, calm");
    EXPECT_TRUE(m_session.reducedMotion()) << "calm is reduced motion";
    m_session.setFullScreenAvailable(false);
    EXPECT_FALSE(m_session.canDo(Playback::ToggleFullScreen)) << "where the platform cannot";
    m_session.setFullScreenAvailable(true);
    m_session.playback(Playback::ToggleFullScreen, 0);
    EXPECT_TRUE(m_session.isOn(Playback::ToggleFullScreen));
}

}  // namespace
}  // namespace u235

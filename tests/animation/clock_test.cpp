#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/animation/animation_fixture.h"

namespace u235 {
namespace {

using namespace testing_support;

class ClockTest : public AnimationTest {
protected:
    void SetUp() override {
        m_clock.setObserver([this](const ClockEvent& e) { m_events.push_back(e); });
    }

    std::vector<std::int64_t> timesOf(EventSource source) const {
        std::vector<std::int64_t> times;
        for (const ClockEvent& e : m_events) {
            if (e.source == source) {
                times.push_back(e.at);
            }
        }
        return times;
    }

    std::vector<ClockEvent> m_events;
};

TEST_F(ClockTest, NothingTicksBeforeTheFirstStartAndEndCannotBeClicked) {
    const Snapshot before = snapshot(m_scene);
    EXPECT_FALSE(m_clock.advanceToNextTick().has_value());
    EXPECT_EQ(m_clock.now(), 0);
    m_clock.advance(10'000);
    EXPECT_EQ(m_clock.now(), 10'000);
    EXPECT_FALSE(m_clock.click(ButtonId::Command2));
    EXPECT_EQ(m_platform.endRequests(), 0);
    EXPECT_TRUE(m_events.empty());
    EXPECT_TRUE(sameScene(before, snapshot(m_scene)));
    EXPECT_FALSE(m_animation.tickCount().has_value());
}

TEST_F(ClockTest, ADisabledStartButtonRaisesNothing) {
    m_scene.find<CommandButton>(names::Command1)->enabled = false;
    EXPECT_FALSE(m_clock.click(ButtonId::Command1));
    EXPECT_FALSE(m_animation.tickCount().has_value());
    EXPECT_EQ(m_scene.find<CommandButton>(names::Command1)->caption, "Start");
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ClockTest, ObserverSeesEveryHandlerAtItsTime) {
    m_clock.advance(100);
    m_clock.click(ButtonId::Command1);
    m_clock.advance(40);
    m_clock.click(ButtonId::Command2);
    ASSERT_EQ(m_events.size(), 4u);
    EXPECT_EQ(m_events[0].source, EventSource::Command1);
    EXPECT_EQ(m_events[0].at, 100);
    EXPECT_EQ(m_events[1].source, EventSource::Timer1);
    EXPECT_EQ(m_events[1].at, 116);
    EXPECT_EQ(m_events[2].at, 132);
    EXPECT_EQ(m_events[3].source, EventSource::Command2);
    EXPECT_EQ(m_events[3].at, 140);
    EXPECT_EQ(m_platform.endRequests(), 1);
}

TEST_F(ClockTest, EnablingARunningTimerAgainKeepsItsPeriod) {
    m_clock.click(ButtonId::Command1);
    m_clock.advance(40);  // ticks at 16 and 32
    ASSERT_EQ(m_animation.tickCount(), std::optional<std::int16_t>(2));
    m_clock.click(ButtonId::Command1);  // Timer1 set to True while it runs
    EXPECT_EQ(m_clock.nextTickAt(TimerId::Timer1), std::optional<std::int64_t>(48));
    m_clock.advance(8);
    EXPECT_EQ(timesOf(EventSource::Timer1), (std::vector<std::int64_t>{16, 32, 48}));
    EXPECT_EQ(m_animation.tickCount(), std::optional<std::int16_t>(1));
}

TEST_F(ClockTest, DisablingATimerDropsItsPendingTickAndEnablingOneStartsAFreshPeriod) {
    m_clock.click(ButtonId::Command1);
    m_clock.advance(2800 + 1000);  // the capture at 2800; Timer2 is due at 4000
    ASSERT_EQ(m_clock.nextTickAt(TimerId::Timer2), std::optional<std::int64_t>(4000));
    m_clock.click(ButtonId::Command1);
    EXPECT_FALSE(m_clock.nextTickAt(TimerId::Timer2).has_value());
    EXPECT_EQ(m_clock.nextTickAt(TimerId::Timer1), std::optional<std::int64_t>(3816));
    m_clock.advance(1000);
    EXPECT_TRUE(timesOf(EventSource::Timer2).empty());
    EXPECT_EQ(m_animation.flashCount(), 0.0f);
}

TEST_F(ClockTest, AdvanceDeliversTicksInTimeOrderAcrossHandovers) {
    m_clock.click(ButtonId::Command1);
    m_clock.advance(9000);
    EXPECT_EQ(m_clock.now(), 9000);
    // Start, 175 ticks of phase 1, 5 of phase 2, and the first of phase 3 at 8950.
    ASSERT_EQ(m_events.size(), 1u + 175u + 5u + 1u);
    for (std::size_t i = 1; i < m_events.size(); ++i) {
        EXPECT_LT(m_events[i - 1].at, m_events[i].at) << i;
        const EventSource expected =
            i <= 175 ? EventSource::Timer1 : (i <= 180 ? EventSource::Timer2 : EventSource::Timer3);
        EXPECT_EQ(m_events[i].source, expected) << i;
    }
    EXPECT_EQ(m_events.back().at, 8950);
}

// The wall clock of a front end: how its time becomes the run's.
class WallClockTest : public ClockTest {
protected:
    // A front end that wakes the clock exactly when asked, up to wall time `until`.
    void runTo(std::int64_t until) {
        for (auto at = m_clock.wakeAt(); at && *at <= until; at = m_clock.wakeAt()) {
            m_clock.advanceTo(*at);
        }
        m_clock.advanceTo(until);
    }
    int tickCount() const { return m_animation.tickCount().value_or(-1); }
};

// The wall clock's rules hold at every pace: a pace stretches the wall time between ticks, so
// each expectation here is the normal pace's with its wall times multiplied by the slowdown.
class WallClockAtEveryPace : public WallClockTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        WallClockTest::SetUp();
        ASSERT_EQ(m_clock.setSlowdown(slowdown(), 0), slowdown());
    }
    static int slowdown() { return GetParam(); }
    // Wall milliseconds for ms of the run at this pace.
    static std::int64_t wall(std::int64_t ms) { return ms * slowdown(); }
};

TEST_P(WallClockAtEveryPace, OnTimeTheWallAndTheRunKeepTheSameTime) {
    m_clock.advanceTo(wall(1000));
    ASSERT_EQ(m_clock.now(), 1000);
    m_clock.click(ButtonId::Command1);
    EXPECT_EQ(m_clock.wakeAt(), std::optional<std::int64_t>(wall(1000 + 16)));
    m_clock.advanceTo(wall(1000 + 16) - 1);
    EXPECT_TRUE(timesOf(EventSource::Timer1).empty()) << "a tick came early";
    runTo(wall(1000 + 2800));
    EXPECT_EQ(timesOf(EventSource::Timer1).size(), 175u);
    EXPECT_EQ(timesOf(EventSource::Timer1).back(), 1000 + 2800);
    EXPECT_EQ(m_clock.now(), 1000 + 2800);
}

TEST_P(WallClockAtEveryPace, ALateWakeRunsOnAQuarterSecondAndResumesWhereTheRunStood) {
    m_clock.click(ButtonId::Command1);
    const std::int64_t due = wall(16);
    m_clock.advanceTo(due / 2);
    // Away for ten seconds (a hidden page, a suspended machine) while tick 1 was due.
    const std::int64_t back = due + 10'000;
    m_clock.advanceTo(back);
    // A quarter second as the pupil sees it goes on: at a slower pace, less of the run.
    const std::int64_t runNow = 16 + Clock::kMaxCatchUpMs / slowdown();
    EXPECT_EQ(m_clock.now(), runNow);
    EXPECT_EQ(tickCount(), runNow / 16);
    // The next tick is due as it would have been had the wall clock stood at the tick missed,
    // plus the quarter second.
    const std::int64_t nextTick = (runNow / 16 + 1) * 16;
    const std::int64_t wake = back + wall(nextTick - 16) - Clock::kMaxCatchUpMs;
    EXPECT_EQ(m_clock.wakeAt(), std::optional<std::int64_t>(wake));
    // From there on the wall and the run go together again.
    runTo(wake + wall(std::int64_t{16} * 10));
    EXPECT_EQ(tickCount(), runNow / 16 + 11);
}

TEST_P(WallClockAtEveryPace, APausedRunDeliversNothingAndDoesNotCountTheTimePaused) {
    m_clock.click(ButtonId::Command1);
    runTo(wall(38));  // ticks at 16 and 32; the next is due in 10 ms of the run
    m_clock.setPaused(true, wall(38));
    EXPECT_TRUE(m_clock.paused());
    EXPECT_FALSE(m_clock.wakeAt().has_value());
    m_clock.advanceTo(600'000);
    EXPECT_EQ(tickCount(), 2);
    m_clock.setPaused(true, 600'000);  // again: nothing changes
    m_clock.setPaused(false, 600'000);
    EXPECT_EQ(m_clock.wakeAt(), std::optional<std::int64_t>(600'000 + wall(10)));
    runTo(600'000 + wall(10) - 1);
    EXPECT_EQ(tickCount(), 2);
    runTo(600'000 + wall(10));
    EXPECT_EQ(tickCount(), 3);
}

TEST_P(WallClockAtEveryPace, AStepWhilePausedDeliversTheNextTickOnly) {
    EXPECT_FALSE(m_clock.step(0)) << "not paused";
    m_clock.setPaused(true, 0);
    EXPECT_FALSE(m_clock.step(0)) << "at rest nothing is due";
    m_clock.click(ButtonId::Command1);
    ASSERT_TRUE(m_clock.step(5000));
    EXPECT_EQ(tickCount(), 1);
    EXPECT_EQ(m_clock.now(), 16);
    EXPECT_TRUE(m_clock.paused());
    m_clock.advanceTo(9000);
    EXPECT_EQ(tickCount(), 1);
    // Going on, the next tick is a whole period after the stepped one, at the pace.
    m_clock.setPaused(false, 9000);
    EXPECT_EQ(m_clock.wakeAt(), std::optional<std::int64_t>(9000 + wall(16)));
    EXPECT_EQ(m_clock.slowdown(), slowdown()) << "a step keeps the pace";
}

INSTANTIATE_TEST_SUITE_P(Clock, WallClockAtEveryPace,
                         ::testing::Values(1, 2, 4, Clock::kMaxSlowdown),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Slowdown" + std::to_string(info.param);
                         });

TEST_F(WallClockTest, SlowMotionStretchesTheTimeBetweenTicksNotTheirNumber) {
    // The capture, at 2800 ms of the run, at a quarter of the pace.
    constexpr std::int64_t kCapture = 4 * std::int64_t{2800};
    EXPECT_EQ(m_clock.setSlowdown(4, 0), 4);
    m_clock.click(ButtonId::Command1);
    EXPECT_EQ(m_clock.wakeAt(), std::optional<std::int64_t>(64));
    runTo(kCapture - 1);
    EXPECT_EQ(timesOf(EventSource::Timer1).size(), 174u);
    runTo(kCapture);
    EXPECT_EQ(timesOf(EventSource::Timer1).size(), 175u) << "the capture, four times later";
    EXPECT_EQ(m_clock.now(), 2800);
    // Back to the normal pace from here; never faster, never slower than an eighth.
    EXPECT_EQ(m_clock.setSlowdown(1, kCapture), 1);
    EXPECT_EQ(m_clock.wakeAt(), std::optional<std::int64_t>(kCapture + 1200));
    EXPECT_EQ(m_clock.setSlowdown(0, kCapture), 1);
    EXPECT_EQ(m_clock.setSlowdown(16, kCapture), 8);
}

struct Timing {
    const char* name;
    std::optional<std::int64_t> granularity;  // empty: the default
    std::int64_t phaseOneTick;
    std::int64_t capture;  // after the Start
    std::int64_t burst;
    std::int64_t phaseThreeTick;
    std::int64_t rest;
};

void PrintTo(const Timing& t, std::ostream* os) {
    *os << t.name;
}

class PhaseTiming : public ::testing::TestWithParam<Timing> {};

// The phases count ticks, so a coarser timer stretches phase 1 and leaves its 175 steps alone;
// phase 2 holds 6000 ms and the closing scene comes 2250 ms after the burst.
TEST_P(PhaseTiming, FollowsTheEffectiveIntervals) {
    const Timing& t = GetParam();
    Scene scene = makeScene();
    RecordingPlatform platform;
    Animation animation(scene, platform);
    Clock clock = t.granularity ? Clock(animation, *t.granularity) : Clock(animation);
    std::vector<ClockEvent> events;
    clock.setObserver([&](const ClockEvent& e) { events.push_back(e); });
    EXPECT_EQ(clock.effectiveInterval(TimerId::Timer1), t.phaseOneTick);

    clock.advance(1000);
    clock.click(ButtonId::Command1);
    clock.advance(100'000);

    std::vector<std::int64_t> expected;
    for (int k = 1; k <= 175; ++k) {
        expected.push_back(1000 + k * t.phaseOneTick);
    }
    for (int k = 1; k <= 5; ++k) {
        expected.push_back(1000 + t.capture + std::int64_t{k} * 1200);
    }
    for (int k = 1; k <= 15; ++k) {
        expected.push_back(1000 + t.burst + k * t.phaseThreeTick);
    }
    std::vector<std::int64_t> times;
    for (const ClockEvent& e : events) {
        if (e.source != EventSource::Command1) {
            times.push_back(e.at);
        }
    }
    EXPECT_EQ(times, expected);
    EXPECT_EQ(times.at(174), 1000 + t.capture);
    EXPECT_EQ(times.at(179), 1000 + t.burst);
    EXPECT_EQ(times.back(), 1000 + t.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, PhaseTiming,
    ::testing::Values(Timing{"Default", std::nullopt, 16, 2800, 8800, 150, 11050},
                      Timing{"Millisecond", 1, 1, 175, 6175, 150, 8425},
                      Timing{"Coarse", 100, 100, 17500, 23500, 150, 25750},
                      Timing{"CoarserThanPhaseThree", 200, 200, 35000, 41000, 200, 44000}),
    [](const ::testing::TestParamInfo<Timing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace u235

/*
 * Drives the animation with a long random mix of clicks, waits and single ticks, and checks it
 * after each handler the clock runs. The test body makes the events, while the checks hang on the
 * clock's observer, so a wait that covers many ticks is checked tick by tick. The phase is worked
 * out from outside, from the timers and the form's colour, and compared with the counters, the
 * buttons and the scene. The loop counts in which phases a Start fell, so the test also fails if
 * the mix missed one. The observer has to be set before the first event, since it notes that a run
 * has started.
 */
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/animation/animation_fixture.h"

namespace u235 {
namespace {

using namespace testing_support;

enum class State { Idle, Phase1, Phase2, Flash, Phase3, Rest };

const char* nameOf(State s) {
    switch (s) {
        case State::Idle:
            return "Idle";
        case State::Phase1:
            return "Phase1";
        case State::Phase2:
            return "Phase2";
        case State::Flash:
            return "Flash";
        case State::Phase3:
            return "Phase3";
        case State::Rest:
            return "Rest";
    }
    return "?";
}

// Clicks and ticks in a random but repeatable order; after every handler the scene and the counters
// must be in one of the states a run can be in.
class RandomRun : public AnimationTest {
protected:
    // Idle and Rest both have no timer running, so m_started is asked first. Flash and Phase3 both
    // run on Timer3 and are told apart by the form's background colour.
    State state() const {
        if (!m_started) {
            return State::Idle;
        }
        if (timerEnabled(names::Timer1)) {
            return State::Phase1;
        }
        if (timerEnabled(names::Timer2)) {
            return State::Phase2;
        }
        if (timerEnabled(names::Timer3)) {
            return m_scene.form().backColor == Colour{0x00FF00FF} ? State::Flash : State::Phase3;
        }
        return State::Rest;
    }

    // Returns void because GoogleTest's ASSERT macros need that. A failed ASSERT leaves this
    // function alone; the loop in the test stops through HasFailure().
    void checkAfter(const ClockEvent& event) {
        ++m_handlers;
        // Set before the checks, which describe the scene as the handler left it: after the first
        // Start the caption must already be "Nochmal". It is not reset, so Idle cannot come back.
        if (event.source == EventSource::Command1) {
            m_started = true;
        }
        const bool t1 = timerEnabled(names::Timer1);
        const bool t2 = timerEnabled(names::Timer2);
        const bool t3 = timerEnabled(names::Timer3);
        // The flags add up as 0 or 1, so a sum of 2 means two phases running at once.
        ASSERT_LE(t1 + t2 + t3, 1) << "after handler " << m_handlers;
        EXPECT_EQ(m_clock.nextTickAt(TimerId::Timer1).has_value(), t1);
        EXPECT_EQ(m_clock.nextTickAt(TimerId::Timer2).has_value(), t2);
        EXPECT_EQ(m_clock.nextTickAt(TimerId::Timer3).has_value(), t3);

        EXPECT_EQ(button(names::Command1).caption, m_started ? "Nochmal" : "Start");
        EXPECT_EQ(button(names::Command2).enabled, m_started);
        const std::optional<std::int16_t> tick = m_animation.tickCount();
        const float flash = m_animation.flashCount();
        if (!m_started) {
            EXPECT_FALSE(tick.has_value());
            EXPECT_EQ(flash, 0.0f);
            return;
        }
        ASSERT_TRUE(tick.has_value());
        const int n = *tick;
        if (t1) {
            EXPECT_TRUE(n >= 0 && n <= 174) << n;
            EXPECT_EQ(flash, 0.0f);
            // The position is checked just after a tick of Timer1, when it must match the count: a
            // count of 10 puts the left edge at 200 units.
            if (event.source == EventSource::Timer1) {
                EXPECT_NEAR(shape(names::Shape6).rect.left, unitsToTwips(20.0 * n), 1e-3);
            }
        } else if (t2) {
            EXPECT_EQ(n, 0);
            // Comparing floats exactly is sound here, as small whole numbers have exact float
            // values; a count such as 2.5 is meant to fail.
            EXPECT_TRUE(flash == 0.0f || flash == 1.0f || flash == 2.0f || flash == 3.0f ||
                        flash == 4.0f)
                << flash;
        } else if (t3) {
            EXPECT_TRUE(n >= 0 && n <= 14) << n;
            EXPECT_EQ(flash, 0.0f);
        } else {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(flash, 0.0f);
        }
        // A tick of Timer3 that leaves no timer running is the end of a run, and the whole scene
        // must then equal the closing one, whatever clicks came before.
        if (event.source == EventSource::Timer3 && !t3) {
            ++m_rests;
            EXPECT_TRUE(sameScene(m_rest, snapshot(m_scene))) << "rest " << m_rests;
        }
    }

    bool m_started = false;
    long m_handlers = 0;
    int m_rests = 0;
    const Snapshot m_rest = snapshot(expectedRest());
};

TEST_F(RandomRun, EveryEventLeavesAStateOfTheAnimation) {
    m_clock.setObserver([this](const ClockEvent& e) { checkAfter(e); });
    // The fixed seed makes a failure repeatable. The standard fixes the generator's numbers but
    // not how the distributions use them, so another standard library may give another order.
    std::mt19937 random(235);
    // Rolls are in thousandths: 0 to 11 click Command1 (1.2%), 12 and 13 Command2 (0.2%), 14 to 63
    // wait (5%), and the rest go to the next tick.
    std::uniform_int_distribution<int> percent(0, 999);
    std::uniform_int_distribution<int> pause(1, 3000);
    std::map<State, int> startsIn;
    long events = 0;
    // Goes on until both counts reach the limit, because a click may run no handler and one wait
    // may run many.
    while ((events < 100'000 || m_handlers < 100'000) && !HasFailure()) {
        ++events;
        const int roll = percent(random);
        if (roll < 12) {
            // Read before the click, which itself moves the run on to another phase.
            const State before = state();
            if (m_clock.click(ButtonId::Command1)) {
                ++startsIn[before];
            }
        } else if (roll < 14) {
            m_clock.click(ButtonId::Command2);
        } else if (roll < 64) {
            m_clock.advance(pause(random));
        } else {
            m_clock.advanceToNextTick();
        }
    }
    ASSERT_FALSE(HasFailure());
    std::string coverage;
    for (const auto& [s, count] : startsIn) {
        coverage += std::string(nameOf(s)) + " " + std::to_string(count) + ", ";
    }
    RecordProperty("starts", coverage);
    std::printf("%ld events, %ld handlers, %d rests, %d end requests; starts in %s\n", events,
                m_handlers, m_rests, m_platform.endRequests(), coverage.c_str());
    // Indexing the map adds a missing phase with count 0, so a phase without a Start fails the
    // comparison.
    for (State s : {State::Phase1, State::Phase2, State::Flash, State::Phase3, State::Rest}) {
        EXPECT_GT(startsIn[s], 0) << "no Start in " << nameOf(s);
    }
    // Exactly one, since the first accepted Start ends Idle for good.
    EXPECT_EQ(startsIn[State::Idle], 1);
    EXPECT_GT(m_rests, 0);
    EXPECT_GT(m_platform.endRequests(), 0);

    // Left alone, whatever run is going comes to rest in the closing scene.
    m_clock.advance(60'000);
    // After a minute without clicks no timer may be left running, whatever phase the loop stopped
    // in.
    EXPECT_EQ(state(), State::Rest);
    EXPECT_TRUE(sameScene(m_rest, snapshot(m_scene)));
}

}  // namespace
}  // namespace u235

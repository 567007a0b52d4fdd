#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "animation.h"
#include "scene.h"
#include "timing.h"

namespace u235 {

/// The three timers of Form1.
enum class TimerId { Timer1, Timer2, Timer3 };

/// The two push buttons of Form1.
enum class ButtonId { Command1, Command2 };

/// One handler that the clock has run, and the virtual time at which it ran.
struct ClockEvent {
    EventSource source;
    std::int64_t at;  // virtual milliseconds
};

/// Plays the platform's event loop in milliseconds: it delivers clicks and ticks one at a time,
/// in time order, and re-reads the timers' Enabled from the scene after every event. A timer that
/// became enabled ticks first one effective interval later, one that became disabled loses its
/// pending tick, and one whose Enabled did not change keeps its period. Tests and the headless
/// frame renderer drive it in virtual time, without waiting; the browser drives it by its own
/// clock. Each event goes to the front end's dispatch, which runs the handler; a FatalError from
/// it propagates out of the call that delivered the event, and the clock is not driven on.
class VirtualClock {
public:
    /// Runs the handler of one event, as the front end runs handlers.
    using Dispatch = std::function<void(EventSource)>;
    using Observer = std::function<void(const ClockEvent&)>;

    /// Starts at virtual time 0 with the timers as the scene has them; every event goes to
    /// dispatch.
    VirtualClock(const Scene& scene, Dispatch dispatch,
                 std::int64_t granularityMs = kTimerGranularityMs);
    /// The same for an animation without a front end: its handlers run directly.
    explicit VirtualClock(Animation& animation, std::int64_t granularityMs = kTimerGranularityMs);

    /// Clicks the button at the current time; returns false, raising nothing, while it is disabled.
    bool click(ButtonId button);
    /// Clicks Command1 ("Start" / "Nochmal").
    bool clickCommand1() { return click(ButtonId::Command1); }
    /// Clicks Command2 ("Ende").
    bool clickCommand2() { return click(ButtonId::Command2); }

    /// Lets ms pass, delivering every tick that falls due meanwhile in time order.
    void advance(std::int64_t ms);
    /// Jumps to the next due tick and delivers it; empty, with the time unchanged, if none runs.
    std::optional<TimerId> advanceToNextTick();

    /// The current virtual time in milliseconds.
    std::int64_t now() const { return m_now; }
    /// When the timer's next tick is due, or empty while it does not run.
    std::optional<std::int64_t> nextTickAt(TimerId timer) const;
    /// When the next tick of any timer is due, or empty while none runs.
    std::optional<std::int64_t> nextTickAt() const;
    /// The timer's period as delivered: its Interval, but no shorter than the granularity.
    std::int64_t effectiveInterval(TimerId timer) const;

    /// Called after every event the clock delivers, with the scene as the window would repaint
    /// it.
    void setObserver(Observer observer) { m_observer = std::move(observer); }

private:
    struct TimerState {
        bool running = false;
        std::int64_t due = 0;
    };

    std::optional<TimerId> nextTimer() const;
    void deliver(TimerId timer);
    void run(EventSource source);
    void syncTimers();
    const Timer* sceneTimer(TimerId timer) const;

    const Scene& m_scene;
    Dispatch m_dispatch;
    std::int64_t m_granularity;
    std::int64_t m_now = 0;
    std::array<TimerState, 3> m_timers{};
    Observer m_observer;
};

}  // namespace u235

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "animation.h"

namespace u235 {

/// The three timers of Form1.
enum class TimerId { Timer1, Timer2, Timer3 };

/// The two push buttons of Form1.
enum class ButtonId { Command1, Command2 };

/// Where a handler's event came from.
enum class EventSource { Command1, Command2, Timer1, Timer2, Timer3 };

/// One handler that the clock has run, and the virtual time at which it ran.
struct ClockEvent {
    EventSource source;
    std::int64_t at;  // virtual milliseconds
};

/// Plays the platform's event loop in virtual milliseconds, so that tests and the headless frame
/// renderer see exactly the events the window would, without waiting. It delivers clicks and ticks
/// one at a time and re-reads the timers' Enabled from the scene after every handler: a timer that
/// became enabled ticks first one effective interval later, one that became disabled loses its
/// pending tick, and one whose Enabled did not change keeps its period. A FatalError from a handler
/// propagates out of the call that ran it; the program is over then and the clock is not driven on.
class VirtualClock {
public:
    /// The real timers tick at most about 64 times a second, so Timer1's 1 ms becomes 16 ms.
    static constexpr std::int64_t kDefaultGranularityMs = 16;

    using Observer = std::function<void(const ClockEvent&)>;

    /// Starts at virtual time 0 with the timers as the animation's scene has them.
    explicit VirtualClock(Animation& animation, std::int64_t granularityMs = kDefaultGranularityMs);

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
    /// The timer's period as delivered: its Interval, but no shorter than the granularity.
    std::int64_t effectiveInterval(TimerId timer) const;

    /// Called after every handler the clock runs, with the scene as the window would repaint it.
    void setObserver(Observer observer) { m_observer = std::move(observer); }

private:
    struct TimerState {
        bool running = false;
        std::int64_t due = 0;
    };

    void deliver(TimerId timer);
    void runHandler(EventSource source);
    void syncTimers();
    const Timer* sceneTimer(TimerId timer) const;

    Animation& m_animation;
    std::int64_t m_granularity;
    std::int64_t m_now = 0;
    std::array<TimerState, 3> m_timers{};
    Observer m_observer;
};

}  // namespace u235

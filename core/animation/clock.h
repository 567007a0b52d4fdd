#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "animation/animation.h"
#include "animation/buttons.h"
#include "animation/timing.h"
#include "scene/scene.h"

namespace u235 {

/// The three timers of Form1.
enum class TimerId { Timer1, Timer2, Timer3 };

/// The element a timer is.
constexpr ElementName elementOf(TimerId timer) {
    switch (timer) {
        case TimerId::Timer1:
            return names::Timer1;
        case TimerId::Timer2:
            return names::Timer2;
        case TimerId::Timer3:
            break;
    }
    return names::Timer3;
}

/// One handler that the clock has run, and the run's time at which it ran.
struct ClockEvent {
    EventSource source;
    std::int64_t at;  // the run's milliseconds
};

/// The one clock of the program: it decides which tick is due and delivers clicks and ticks one
/// at a time, in time order, re-reading the timers' Enabled from the scene after every event. A
/// timer that became enabled ticks first one effective interval later, one that became disabled
/// loses its pending tick, and one whose Enabled did not change keeps its period.
///
/// It keeps the run's own time in milliseconds. Tests move it directly (advance); a front end
/// hands it its wall time (advanceTo) and wakes it again when wakeAt() says; the frame renderer
/// is such a front end, on a virtual wall clock. Pause and slow motion stretch only the wall time
/// between ticks: the phases count their ticks as ever. Each event goes to dispatch, which runs the
/// handler; a FatalError from it propagates out of the call that delivered the event.
class Clock {
public:
    /// Runs the handler of one event.
    using Dispatch = std::function<void(EventSource)>;
    using Observer = std::function<void(const ClockEvent&)>;

    /// Starts at time 0, both the run's and the wall's, with the timers as the scene has them.
    Clock(const Scene& scene, Dispatch dispatch, std::int64_t granularityMs = kTimerGranularityMs);
    /// The same for an animation without a front end: its handlers run directly.
    explicit Clock(Animation& animation, std::int64_t granularityMs = kTimerGranularityMs);

    /// Clicks the button at the current time; returns false, raising nothing, while it is disabled.
    bool click(ButtonId button);

    /// Lets ms of the run's time pass, delivering every tick that falls due meanwhile in order.
    void advance(std::int64_t ms);
    /// Jumps to the next due tick and delivers it; empty, with the time unchanged, if none runs.
    std::optional<TimerId> advanceToNextTick();

    /// The wall clock reads wallMs (a monotonic millisecond count of the front end's, never going
    /// back): delivers every tick due by then. A wall clock that comes much later than the next
    /// tick was due (a hidden page, a suspended machine) lets the run go on by at most
    /// kMaxCatchUpMs and shifts it by the rest, so that the run resumes where it stood.
    void advanceTo(std::int64_t wallMs);
    /// The wall time at which the next tick falls due, for a front end to wake the clock then;
    /// empty while no timer runs or the run is paused.
    std::optional<std::int64_t> wakeAt() const;

    /// Holds the run at the wall time wallMs, or lets it go on from there: the time paused is not
    /// counted. Pausing a paused clock, or resuming a running one, changes nothing.
    void setPaused(bool paused, std::int64_t wallMs);
    bool paused() const { return m_paused; }
    /// While paused, delivers the next due tick at once, and only it; false if none runs or the
    /// clock is not paused.
    bool step(std::int64_t wallMs);
    /// How many times slower than the normal pace the run goes: 1, 2, 4 or 8.
    int slowdown() const { return m_slowdown; }
    /// Sets the slowdown from wallMs on, kept between 1 and kMaxSlowdown; returns the one set.
    int setSlowdown(int slowdown, std::int64_t wallMs);

    /// The run's current time in milliseconds.
    std::int64_t now() const { return m_now; }
    /// When the timer's next tick is due in the run's time, or empty while it does not run.
    std::optional<std::int64_t> nextTickAt(TimerId timer) const;
    /// When the next tick of any timer is due in the run's time, or empty while none runs.
    std::optional<std::int64_t> nextTickAt() const;
    /// The timer's period as delivered: its Interval, but no shorter than the granularity.
    std::int64_t effectiveInterval(TimerId timer) const;

    /// Called after every event the clock delivers, with the scene as the handler left it.
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    /// The most the run goes on after a long gap of the wall clock.
    static constexpr std::int64_t kMaxCatchUpMs = 250;
    /// The slowest slow motion: an eighth of the normal pace.
    static constexpr int kMaxSlowdown = 8;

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
    // The run's time that the wall time maps to, and the mapping anchored anew at that time.
    std::int64_t runTimeAt(std::int64_t wallMs) const;
    void anchor(std::int64_t wallMs);

    const Scene& m_scene;
    Dispatch m_dispatch;
    std::int64_t m_granularity;
    std::int64_t m_now = 0;
    std::array<TimerState, 3> m_timers{};
    Observer m_observer;
    // The run's time is m_anchorRun plus the wall time since m_anchorWall, divided by the
    // slowdown; it stands still while paused.
    std::int64_t m_anchorWall = 0;
    std::int64_t m_anchorRun = 0;
    int m_slowdown = 1;
    bool m_paused = false;
};

}  // namespace u235

/*
 * Keeps a virtual time and a due time for each of the scene's three timers. advance and
 * advanceToNextTick pick the earliest tick through nextTimer and deliver it. Clicks and ticks
 * alike go through run, which calls the handler first, then syncTimers, then the observer, so the
 * next pick already reflects what the handler did to the timers.
 */
#include "virtual_clock.h"

#include <algorithm>
#include <string_view>

namespace u235 {

namespace {

constexpr std::array<std::string_view, 3> kTimerNames = {"Timer1", "Timer2", "Timer3"};

std::size_t indexOf(TimerId timer) {
    return static_cast<std::size_t>(timer);
}

EventSource sourceOf(TimerId timer) {
    switch (timer) {
        case TimerId::Timer1:
            return EventSource::Timer1;
        case TimerId::Timer2:
            return EventSource::Timer2;
        case TimerId::Timer3:
            return EventSource::Timer3;
    }
    return EventSource::Timer1;
}

}  // namespace

VirtualClock::VirtualClock(const Scene& scene, Dispatch dispatch, std::int64_t granularityMs)
    : m_scene(scene), m_dispatch(std::move(dispatch)), m_granularity(granularityMs) {
    // Timers already enabled in the scene get their first due time here, one effective interval
    // after time 0.
    syncTimers();
}

VirtualClock::VirtualClock(Animation& animation, std::int64_t granularityMs)
    : VirtualClock(
          animation.scene(), [&animation](EventSource event) { animation.handle(event); },
          granularityMs) {}

const Timer* VirtualClock::sceneTimer(TimerId timer) const {
    return m_scene.find<Timer>(kTimerNames[indexOf(timer)]);
}

std::int64_t VirtualClock::effectiveInterval(TimerId timer) const {
    const Timer* t = sceneTimer(timer);
    return u235::effectiveInterval(t ? t->interval : 0, m_granularity);
}

std::optional<std::int64_t> VirtualClock::nextTickAt(TimerId timer) const {
    const TimerState& state = m_timers[indexOf(timer)];
    return state.running ? std::optional(state.due) : std::nullopt;
}

bool VirtualClock::click(ButtonId button) {
    const std::string_view name = button == ButtonId::Command1 ? "Command1" : "Command2";
    const auto* b = m_scene.find<CommandButton>(name);
    // A refused click reaches neither the dispatch nor the observer.
    if (!b || !b->enabled) {
        return false;
    }
    run(button == ButtonId::Command1 ? EventSource::Command1 : EventSource::Command2);
    return true;
}

std::optional<TimerId> VirtualClock::nextTimer() const {
    std::optional<TimerId> next;
    for (TimerId timer : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3}) {
        const TimerState& s = m_timers[indexOf(timer)];
        // The strict comparison settles ties: of timers due at the same moment, the lowest
        // numbered ticks first.
        if (s.running && (!next || s.due < m_timers[indexOf(*next)].due)) {
            next = timer;
        }
    }
    return next;
}

std::optional<std::int64_t> VirtualClock::nextTickAt() const {
    const std::optional<TimerId> next = nextTimer();
    return next ? nextTickAt(*next) : std::nullopt;
}

// With an effective interval of 50 ms counted from time 0 and the timer left enabled, advance(120)
// delivers ticks at 50 and 100, then leaves the time at 120 and the next tick due at 150. The next
// timer is picked afresh after each tick, since a handler may start or stop timers.
void VirtualClock::advance(std::int64_t ms) {
    // A negative ms counts as 0, so the time never runs backwards.
    const std::int64_t until = m_now + std::max(ms, std::int64_t{0});
    for (auto next = nextTimer(); next && m_timers[indexOf(*next)].due <= until;
         next = nextTimer()) {
        deliver(*next);
    }
    m_now = until;
}

std::optional<TimerId> VirtualClock::advanceToNextTick() {
    const std::optional<TimerId> next = nextTimer();
    if (next) {
        deliver(*next);
    }
    return next;
}

void VirtualClock::deliver(TimerId timer) {
    TimerState& state = m_timers[indexOf(timer)];
    // Set before the handler runs, so a timer it enables counts its first interval from this tick,
    // not from the end of the advance.
    m_now = state.due;
    // The period runs on from the due time; should the handler disable the timer, the sync after
    // it drops this next tick again.
    state.due += effectiveInterval(timer);
    run(sourceOf(timer));
}

void VirtualClock::run(EventSource source) {
    m_dispatch(source);
    syncTimers();
    if (m_observer) {
        m_observer(ClockEvent{source, m_now});
    }
}

void VirtualClock::syncTimers() {
    for (TimerId timer : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3}) {
        const Timer* t = sceneTimer(timer);
        const bool enabled = t && t->enabled;
        TimerState& state = m_timers[indexOf(timer)];
        // Only the change from stopped to running sets a new due time. A handler that switches a
        // running timer off and on again leaves it enabled at this point, so its period goes on
        // undisturbed.
        if (enabled && !state.running) {
            state.due = m_now + effectiveInterval(timer);
        }
        state.running = enabled;
    }
}

}  // namespace u235

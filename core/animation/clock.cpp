/*
 * Turns the timers' Enabled and Interval in the scene into due times and runs the handlers in that
 * order. Clicks and ticks all pass through run(), which dispatches the event, brings the timer
 * states in line with the scene and then tells the observer. Wall time is mapped to the run's time
 * through an anchor pair, which has to be set anew whenever the pace changes or the run's time
 * jumps.
 */
#include "animation/clock.h"

#include <algorithm>

namespace u235 {

namespace {

// The enumerators' values index m_timers, so they must stay 0 to 2.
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

Clock::Clock(const Scene& scene, Dispatch dispatch, std::int64_t granularityMs)
    : m_scene(scene), m_dispatch(std::move(dispatch)), m_granularity(granularityMs) {
    // A timer already enabled in the scene gets its first due time here, one interval after 0.
    syncTimers();
}

Clock::Clock(Animation& animation, std::int64_t granularityMs)
    : Clock(
          animation.scene(), [&animation](EventSource event) { animation.handle(event); },
          granularityMs) {}

const Timer* Clock::sceneTimer(TimerId timer) const {
    return m_scene.find<Timer>(elementOf(timer));
}

// A timer the scene lacks counts as interval 0.
std::int64_t Clock::effectiveInterval(TimerId timer) const {
    const Timer* t = sceneTimer(timer);
    return u235::effectiveInterval(t ? t->interval : 0, m_granularity);
}

std::optional<std::int64_t> Clock::nextTickAt(TimerId timer) const {
    const TimerState& state = m_timers[indexOf(timer)];
    return state.running ? std::optional(state.due) : std::nullopt;
}

bool Clock::click(ButtonId button) {
    const auto* b = m_scene.find<CommandButton>(elementOf(button));
    if (!b || !b->enabled) {
        return false;
    }
    run(button == ButtonId::Command1 ? EventSource::Command1 : EventSource::Command2);
    return true;
}

std::optional<TimerId> Clock::nextTimer() const {
    std::optional<TimerId> next;
    for (TimerId timer : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3}) {
        const TimerState& s = m_timers[indexOf(timer)];
        // The strict comparison lets the lower-numbered timer go first when two are due together.
        if (s.running && (!next || s.due < m_timers[indexOf(*next)].due)) {
            next = timer;
        }
    }
    return next;
}

std::optional<std::int64_t> Clock::nextTickAt() const {
    const std::optional<TimerId> next = nextTimer();
    return next ? nextTickAt(*next) : std::nullopt;
}

void Clock::advance(std::int64_t ms) {
    const std::int64_t step = std::max(ms, std::int64_t{0});
    const std::int64_t until = m_now + step;
    // The run's time moved on its own: the wall clock's mapping moves along.
    m_anchorRun += step;
    // Asks for the next timer again after each tick, since a handler may have stopped one timer
    // and started another that is also due by then.
    for (auto next = nextTimer(); next && m_timers[indexOf(*next)].due <= until;
         next = nextTimer()) {
        deliver(*next);
    }
    m_now = until;
}

std::int64_t Clock::runTimeAt(std::int64_t wallMs) const {
    if (m_paused) {
        return m_anchorRun;
    }
    // Whole milliseconds, rounded down: 10 ms of wall time at slowdown 4 give 2.
    return m_anchorRun + std::max(wallMs - m_anchorWall, std::int64_t{0}) / m_slowdown;
}

void Clock::anchor(std::int64_t wallMs) {
    m_anchorRun = m_now;
    m_anchorWall = wallMs;
}

void Clock::advanceTo(std::int64_t wallMs) {
    // With a wake at 1000 and wallMs 5000, the anchor moves by 3750, as if the wall had read 1250.
    if (const std::optional<std::int64_t> wake = wakeAt(); wake && wallMs - *wake > kMaxCatchUpMs) {
        // Back after a long gap: what lies beyond the catch-up is not the run's time.
        m_anchorWall += wallMs - *wake - kMaxCatchUpMs;
    }
    const std::int64_t until = runTimeAt(wallMs);
    for (auto next = nextTimer(); next && m_timers[indexOf(*next)].due <= until;
         next = nextTimer()) {
        deliver(*next);
    }
    m_now = std::max(m_now, until);
}

std::optional<std::int64_t> Clock::wakeAt() const {
    const std::optional<std::int64_t> due = nextTickAt();
    if (!due || m_paused) {
        return std::nullopt;
    }
    // The inverse of runTimeAt(): a tick 100 ms after the anchor at slowdown 4 is 400 ms of wall
    // time away.
    return m_anchorWall + (*due - m_anchorRun) * m_slowdown;
}

void Clock::setPaused(bool paused, std::int64_t wallMs) {
    if (paused == m_paused) {
        return;
    }
    // Settles the time up to wallMs under the old state before the flag changes.
    advanceTo(wallMs);
    m_paused = paused;
    anchor(wallMs);
}

bool Clock::step(std::int64_t wallMs) {
    if (!m_paused) {
        return false;
    }
    const bool stepped = advanceToNextTick().has_value();
    // The tick moved m_now, and a paused run reads its time from the anchor.
    anchor(wallMs);
    return stepped;
}

int Clock::setSlowdown(int slowdown, std::int64_t wallMs) {
    // The time before wallMs still counts at the old slowdown.
    advanceTo(wallMs);
    anchor(wallMs);
    m_slowdown = std::clamp(slowdown, 1, kMaxSlowdown);
    return m_slowdown;
}

std::optional<TimerId> Clock::advanceToNextTick() {
    const std::optional<TimerId> next = nextTimer();
    if (next) {
        deliver(*next);
    }
    return next;
}

void Clock::deliver(TimerId timer) {
    TimerState& state = m_timers[indexOf(timer)];
    // Set before the handler runs, so a timer it enables counts from this tick's time.
    m_now = state.due;
    // The period runs on from the due time; should the handler disable the timer, the sync after
    // it drops this next tick again.
    state.due += effectiveInterval(timer);
    run(sourceOf(timer));
}

void Clock::run(EventSource source) {
    // If the handler throws, neither the sync nor the observer runs.
    m_dispatch(source);
    syncTimers();
    if (m_observer) {
        m_observer(ClockEvent{source, m_now});
    }
}

void Clock::syncTimers() {
    for (TimerId timer : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3}) {
        const Timer* t = sceneTimer(timer);
        const bool enabled = t && t->enabled;
        TimerState& state = m_timers[indexOf(timer)];
        // A timer that was running keeps its due time, so a restart during phase 1 does not delay
        // Timer1's pending tick.
        if (enabled && !state.running) {
            state.due = m_now + effectiveInterval(timer);
        }
        state.running = enabled;
    }
}

}  // namespace u235

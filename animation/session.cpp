/*
 * Carries events into the animation's handlers and reports what they changed. click and advanceTo
 * drive the clock, whose events come back through dispatch; both then return outcome(), which
 * compares the scene with the elements last published. Drawing goes its own way: steps() caches
 * the drawing steps, and takeDamage compares them with those last painted. Once m_ended is set, no
 * further handler runs.
 */
#include "session.h"

#include <utility>
#include <variant>

#include "repaint.h"
#include "runtime.h"

namespace u235 {

namespace {

bool isControl(const Element& element) {
    return std::holds_alternative<CommandButton>(element) || std::holds_alternative<Label>(element);
}

}  // namespace

Session::Session(Scene scene, const TextMetrics& metrics)
    : m_scene(std::move(scene)),
      m_metrics(metrics),
      m_animation(m_scene, *this),
      m_clock(m_scene, [this](EventSource event) { dispatch(event); }),
      m_published(m_scene.elements()) {}

Session::~Session() = default;

void Session::dispatch(EventSource event) {
    if (m_ended) {
        return;
    }
    // The cached steps show the scene before this event; steps() rebuilds them when next asked.
    m_steps.reset();
    ++m_handled;
    try {
        m_animation.handle(event);
    } catch (const FatalError& error) {
        m_ended = true;
        m_fatal = error.what();
    }
}

void Session::endProgram() {
    m_ended = true;
}

Outcome Session::outcome() {
    Outcome result;
    // Reading the count also resets it, so each handled event is reported once.
    result.handled = std::exchange(m_handled, 0);
    if (m_ended) {
        // What the handlers left is never shown: the program ends here.
        if (!m_endReported) {
            m_endReported = true;
            // A fatal error is reported through fatal alone; ended stands for a normal end.
            result.ended = !m_fatal;
            result.fatal = m_fatal;
        }
        return result;
    }
    const auto& now = m_scene.elements();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (isControl(now[i]) && now[i] != m_published[i]) {
            result.changedControls.push_back(i);
            m_published[i] = now[i];
        }
    }
    return result;
}

Outcome Session::click(ButtonId button, std::int64_t wallMs) {
    if (!m_ended) {
        // Ticks that fell due before the click run before it.
        m_clock.advanceTo(wallMs);
        // One of those ticks may have ended the program.
        if (!m_ended) {
            m_clock.click(button);
        }
    }
    return outcome();
}

Outcome Session::advanceTo(std::int64_t wallMs) {
    if (!m_ended) {
        m_clock.advanceTo(wallMs);
    }
    return outcome();
}

std::optional<std::int64_t> Session::wakeAt() const {
    return m_ended ? std::nullopt : m_clock.wakeAt();
}

const std::vector<draw::Step>& Session::steps() const {
    if (!m_steps) {
        m_steps = drawingSteps(m_scene, m_metrics);
    }
    return *m_steps;
}

std::vector<PixelRect> Session::takeDamage(DeviceScale scale, const PixelRect& device) {
    const std::vector<draw::Step>& now = steps();
    std::vector<PixelRect> damage;
    // On the first paint, or after a change of scale or device area, there is nothing comparable
    // to diff against, so the whole area counts as damaged.
    if (!m_painted || m_painted->scale != scale || m_painted->device != device) {
        if (!device.isEmpty()) {
            damage.push_back(device);
        }
    } else {
        damage = changedAreas(m_painted->steps, now, scale, device);
    }
    m_painted = Painted{now, scale, device};
    return damage;
}

}  // namespace u235

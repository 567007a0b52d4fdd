/*
 * Ties scene, handlers, clock, languages and screen reader texts together for a front end. Clicks,
 * commands and time reach the clock, whose callback dispatch() lets m_animation handle the event;
 * what changed gathers in flags and members, which outcome() hands over and resets. Time is
 * brought up to date before a click or command takes effect, since due ticks may change the scene
 * or end the program. Once m_ended is set, no further event is handled, and the end itself is
 * reported in one Outcome.
 */
#include "animation/session.h"

#include <cstddef>
#include <utility>
#include <variant>

#include "runtime/runtime.h"

namespace u235 {

namespace {

bool isControl(const Element& element) {
    return std::holds_alternative<CommandButton>(element) || std::holds_alternative<Label>(element);
}

}  // namespace

// The parameter `scene` hides the method of that name and has been moved from, hence
// this->scene(). The callbacks hold `this`, so the session must stay at one address.
Session::Session(Scene scene, const TextMetrics& metrics, Language language)
    : m_scene(std::move(scene)),
      m_languages(language),
      m_shown(m_scene),
      m_animation(m_scene, *this),
      m_clock(m_scene, [this](EventSource event) { dispatch(event); }),
      m_controls(this->scene().elements()),
      m_status(language),
      m_readings(m_scene, language),
      m_metrics(metrics),
      m_repaint([this] { return draw(); }) {}

Session::~Session() = default;

void Session::dispatch(EventSource event) {
    if (m_ended) {
        return;
    }
    m_repaint.changed();
    m_shown.changed();
    ++m_handled;
    // What a pupil sees happen is told from what the handler did to the scene.
    const Stage before = stageOf(m_scene);
    try {
        m_animation.handle(event);
    } catch (const FatalError& error) {
        // A fatal error ends the run without an announcement; the report is worded in the language
        // of this moment and waits for outcome().
        m_ended = true;
        m_fatal = reportOf(error, language());
        return;
    }
    m_readings.handled(m_scene, before, event == EventSource::Command1, m_reducedMotion,
                       language());
}

// Only sets the flag, so a handler in progress runs on to its end; the next outcome() reports it.
void Session::endProgram() {
    m_ended = true;
}

Outcome Session::outcome() {
    Outcome result;
    result.handled = std::exchange(m_handled, 0);
    if (m_ended) {
        // What the handlers left is never shown: the program ends here.
        if (!m_endReported) {
            // Later calls still return the handler count, but neither `ended` nor `fatal` again.
            m_endReported = true;
            result.ended = !m_fatal;
            result.fatal = m_fatal;
        }
        return result;
    }
    // The status line says the pace.
    if (m_status.update(m_clock, language())) {
        m_repaint.changed();
        result.statusChanged = true;
    }
    result.fullScreenChanged = std::exchange(m_fullScreenAsked, false);
    result.glossaryChanged = m_glossary.takeChanged();
    result.announcements = m_readings.takeAnnouncements();
    result.languageChanged = m_languages.takeChanged();
    if (result.languageChanged) {
        // A screen reader hears what the scene shows, once, in the new words.
        result.announcements.push_back(summary());
    }
    result.readingsChanged = m_readings.update(m_scene, m_reducedMotion, language());
    const auto& now = scene().elements();
    for (std::size_t i = 0; i < now.size(); ++i) {
        // m_controls holds each control as last reported, at the same index, so a property changed
        // and changed back between two outcomes is not reported.
        if (isControl(now[i]) && now[i] != m_controls[i]) {
            result.changedControls.push_back(i);
            m_controls[i] = now[i];
        }
    }
    return result;
}

Outcome Session::click(ButtonId button, std::int64_t wallMs) {
    if (!m_ended) {
        // Ticks that fell due before the click run before it.
        m_clock.advanceTo(wallMs);
        // A tick just run may have ended the program, so the flag is read again.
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

// An empty result means the key is not taken and is left to the platform. A taken key held down
// gives a blank Outcome: its repeats neither act nor collect pending changes.
std::optional<Outcome> Session::key(const KeyPress& key, std::int64_t wallMs) {
    std::optional<Playback> playback = playbackForKey(key);
    // Escape closes the glossary first.
    if (playback == Playback::LeaveFullScreen && m_glossary.shown()) {
        // Turned into a toggle, Escape passes the full screen test below even in a window.
        playback = Playback::ToggleGlossary;
    }
    // Escape is the platform's but in full screen, F the platform's where it has none.
    if (!playback || (*playback == Playback::LeaveFullScreen && !m_fullScreen) ||
        (*playback == Playback::ToggleFullScreen && !m_fullScreenAvailable)) {
        return std::nullopt;
    }
    return key.repeat ? Outcome{} : this->playback(*playback, wallMs);
}

Outcome Session::playback(Playback command, std::int64_t wallMs) {
    if (!m_ended) {
        m_clock.advanceTo(wallMs);
    }
    if (!m_ended) {
        switch (command) {
            // The glossary holds the run while it stands.
            case Playback::TogglePause:
                if (!m_glossary.shown()) {
                    m_clock.setPaused(!m_clock.paused(), wallMs);
                }
                break;
            case Playback::Step:
                if (!m_glossary.shown()) {
                    m_clock.step(wallMs);
                }
                break;
            case Playback::Slower:
                // The pace goes by factors of two: from 1, Slower asks for 2 and then 4, and
                // Faster takes 4 back to 2. canDo() tells where each has its end.
                m_clock.setSlowdown(m_clock.slowdown() * 2, wallMs);
                break;
            case Playback::Faster:
                m_clock.setSlowdown(m_clock.slowdown() / 2, wallMs);
                break;
            case Playback::ToggleFullScreen:
                m_fullScreen = !m_fullScreen;
                m_fullScreenAsked = true;
                break;
            case Playback::LeaveFullScreen:
                // Keeps an earlier request not yet reported, and asks for nothing where the window
                // is not in full screen.
                m_fullScreenAsked = m_fullScreenAsked || m_fullScreen;
                m_fullScreen = false;
                break;
            case Playback::NextLanguage:
                return setLanguage(firstLanguage().next());
            case Playback::PreviousLanguage:
                return setLanguage(firstLanguage().previous());
            case Playback::ToggleSecondLanguage:
                // Returned at once, because languagesChanged() already ends in outcome(); a second
                // call would find the changes taken and report none.
                return languagesChanged(m_languages.show(m_languages.toggled()));
            case Playback::ToggleGlossary:
                // True only on opening, so closing is not announced.
                if (m_glossary.toggle(m_clock, wallMs)) {
                    m_readings.announce(glossary()->title);
                }
                break;
            case Playback::ToggleCalm:
                return setReducedMotion(!m_reducedMotion);
        }
    }
    return outcome();
}

bool Session::canDo(Playback command) const {
    if (m_ended) {
        return false;
    }
    switch (command) {
        case Playback::TogglePause:
            return !m_glossary.shown();
        case Playback::Step:
            // The glossary pauses the clock too, so a paused clock alone does not allow a step.
            return m_clock.paused() && !m_glossary.shown();
        case Playback::Slower:
            return m_clock.slowdown() < Clock::kMaxSlowdown;
        case Playback::Faster:
            return m_clock.slowdown() > 1;
        case Playback::ToggleFullScreen:
            return m_fullScreenAvailable;
        case Playback::LeaveFullScreen:
            return m_fullScreen;
        case Playback::NextLanguage:
        case Playback::PreviousLanguage:
        case Playback::ToggleSecondLanguage:
        case Playback::ToggleGlossary:
        case Playback::ToggleCalm:
            return true;
    }
    return true;
}

bool Session::isOn(Playback command) const {
    return (command == Playback::TogglePause && m_clock.paused()) ||
           (command == Playback::ToggleFullScreen && m_fullScreen) ||
           (command == Playback::ToggleCalm && m_reducedMotion) ||
           (command == Playback::ToggleSecondLanguage && language() != firstLanguage()) ||
           (command == Playback::ToggleGlossary && m_glossary.shown());
}

Outcome Session::tap(double x, double y) {
    if (!m_ended && m_languages.tap(m_scene, x, y)) {
        m_repaint.changed();
    }
    return outcome();
}

Outcome Session::languagesChanged(bool changed) {
    if (changed) {
        m_glossary.wordsChanged();
        m_repaint.changed();
    }
    return outcome();
}

Outcome Session::setReducedMotion(bool on) {
    if (on != m_reducedMotion) {
        m_reducedMotion = on;
        m_repaint.changed();
    }
    // The readings follow in outcome(): it compares them after every change.
    return outcome();
}

std::optional<std::int64_t> Session::wakeAt() const {
    return m_ended ? std::nullopt : m_clock.wakeAt();
}

// Called through m_repaint when its steps are stale. What it reads, such as the language or
// reduced motion, must be followed by m_repaint.changed() when it changes, or the old steps stay
// in use. The status line goes last and so is painted over the scene.
std::vector<draw::Step> Session::draw() const {
    std::vector<draw::Step> steps =
        drawingSteps(scene(), m_metrics, ColourTable::standard(),
                     shownBackground(m_scene, m_reducedMotion), language().direction());
    if (std::optional<draw::Step> status = m_status.step(m_scene, m_metrics)) {
        steps.push_back(std::move(*status));
    }
    return steps;
}

}  // namespace u235

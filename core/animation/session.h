#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "animation/animation.h"
#include "animation/clock.h"
#include "animation/description.h"
#include "animation/glossary.h"
#include "animation/outcome.h"
#include "animation/readings.h"
#include "animation/repaint_tracker.h"
#include "animation/shown_languages.h"
#include "animation/shown_scene.h"
#include "animation/status_line.h"
#include "animation/teacher_keys.h"
#include "scene/device.h"
#include "scene/drawing.h"
#include "scene/scene.h"

namespace u235 {

/// The program between a front end and the scene: it owns the scene, Form1's handlers, the one
/// clock, whether the program has ended and the fatal error, and turns every event into an
/// Outcome (outcome.h). A front end hands it clicks, the teacher's keys (teacher_keys.h) and its
/// monotonic wall time in milliseconds, wakes it when wakeAt() says, carries out each Outcome with
/// its own means, and paints the steps that takeDamage() names as changed. Every rule around the
/// handlers lives here, once for every front end; it keeps its parts: the languages shown
/// (ShownLanguages) and the scene in them (ShownScene), the glossary's state (ShownGlossary), the
/// status line (StatusLine), what a screen reader is told (Readings) and the repaint bookkeeping
/// (RepaintTracker).
class Session : private Platform {
public:
    /// The scene as the program starts, the measure of the faces the front end draws with (it
    /// must outlive the session) and the language it starts in. The wall clock starts at 0.
    Session(Scene scene, const TextMetrics& metrics, Language language);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() override;

    /// The scene as a pupil sees it: as the handlers left it, each caption in the session's
    /// language. It stays the same object, with its elements in the same places, for the
    /// session's life.
    const Scene& scene() const { return m_shown.in(language(), m_languages.aside()); }
    /// The language every text is shown in.
    Language language() const { return m_languages.shown(); }
    /// The run's own language, which T turns back to.
    Language firstLanguage() const { return m_languages.first(); }
    /// Makes that the run's language and shows every text in it from now on; the run goes on.
    Outcome setLanguage(Language language) {
        return languagesChanged(!m_ended && m_languages.setFirst(language));
    }
    /// The language T shows every text in, and a tap a caption, beside the run's own; none
    /// chosen, T turns to the next language.
    std::optional<Language> secondLanguage() const { return m_languages.second(); }
    Outcome setSecondLanguage(std::optional<Language> second) {
        return languagesChanged(!m_ended && m_languages.setSecond(second));
    }
    /// A tap (or click) at that point of the scene, in twips: with a second language chosen, a
    /// caption tapped shows in the language T turns to until the next tap; nothing otherwise.
    Outcome tap(double x, double y);
    /// The glossary while G shows it, in the language shown; empty while it is closed.
    std::optional<Glossary> glossary() const { return m_glossary.in(language(), secondLanguage()); }
    const Animation& animation() const { return m_animation; }
    const Clock& clock() const { return m_clock; }

    /// Clicks a button at wallMs, after the ticks due by then; a disabled one does nothing.
    Outcome click(ButtonId button, std::int64_t wallMs);
    /// The wall clock reads wallMs: delivers the ticks due by then.
    Outcome advanceTo(std::int64_t wallMs);
    /// A key pressed at wallMs. Empty unless it is one of the teacher's keys: the front end
    /// leaves it to the platform. A teacher's key held down acts once; its repeats are taken
    /// and do nothing.
    std::optional<Outcome> key(const KeyPress& key, std::int64_t wallMs);
    /// A teacher's key at wallMs, after the ticks due by then. The buttons keep their meaning
    /// beside it: a run started while paused waits at its start, and neither Start, Nochmal nor
    /// a new run changes the pause or the pace.
    Outcome playback(Playback command, std::int64_t wallMs);
    /// Whether the command would change anything now: a step only while paused, slower not at the
    /// slowest, faster not at the normal pace, full screen only where the platform can.
    bool canDo(Playback command) const;
    /// Whether what the command turns on and off is on: the pause, full screen, calm, the second
    /// language shown, the glossary.
    bool isOn(Playback command) const;
    /// Reduced motion, as the system or the teacher asks for it: the burst shows no flash of
    /// the whole window (shownBackground()), and what a screen reader hears says so; the run
    /// keeps its phases and their times.
    bool reducedMotion() const { return m_reducedMotion; }
    /// The platform asks for reduced motion or no longer does, also in the middle of a run.
    Outcome setReducedMotion(bool on);
    /// The program fills the screen, as F asked and the platform last reported.
    bool fullScreen() const { return m_fullScreen; }
    /// What the platform shows now; it may leave full screen on its own (a browser's Escape).
    void setFullScreen(bool on) { m_fullScreen = on; }
    /// Whether the platform can fill the screen at all (a page in a frame whose host does not
    /// allow it cannot): where it cannot, F is not a teacher's key but the platform's.
    void setFullScreenAvailable(bool available) { m_fullScreenAvailable = available; }

    /// The status line while the run is paused or slowed, empty at the normal pace; it
    /// is painted among the steps, in a corner where no element of the scene ever stands.
    const std::string& status() const { return m_status.text(); }
    /// Where the status line stands, in twips, and its font: the scene's default font.
    Rect statusBox() const { return StatusLine::box(m_scene); }
    static const Font& statusFont() { return StatusLine::font(); }

    /// A short summary of what the scene shows now, for a screen reader.
    std::string summary() const { return summaryOf(m_scene, m_reducedMotion, language()); }
    /// What a screen reader reads beyond the labels (the summary, the picture's alternative, the
    /// nuclides' names), as the last outcome left it.
    const std::vector<Reading>& readings() const { return m_readings.all(); }

    /// When the front end should hand over its time next; empty while nothing is due (at rest,
    /// paused, or ended): nothing runs then.
    std::optional<std::int64_t> wakeAt() const;

    /// True once the program has ended, by Ende or by a fatal error; nothing runs after that.
    bool ended() const { return m_ended; }
    /// The title of the fatal run-time error's report, in the session's language.
    std::string fatalErrorTitle() const { return text(language(), Text::FatalTitle); }

    /// The steps that paint the scene as it is now, and the status line, if any, last.
    const std::vector<draw::Step>& steps() const { return m_repaint.steps(); }
    /// What changed on a device of that scale and extent since the last call, in device pixels
    /// with the margin of anti-aliased edges, and taken as painted from now on. The first call,
    /// a call after invalidate() and one with another scale or extent name the whole device.
    std::vector<PixelRect> takeDamage(DeviceScale scale, const PixelRect& device) {
        return m_repaint.takeDamage(scale, device);
    }
    /// The device lost what it showed (a canvas resized, a window exposed anew).
    void invalidate() { m_repaint.invalidate(); }
    /// The faces the front end measures with changed (one came in after the start): the steps
    /// are made anew, and the next call of takeDamage() names the whole device.
    void facesChanged() {
        m_repaint.changed();
        m_repaint.invalidate();
    }

private:
    void endProgram() override;
    // The page's module lets this function alone catch (web/CMakeLists.txt), by its name: it
    // must stay a function of its own.
    [[gnu::noinline]] void dispatch(EventSource event);
    Outcome outcome();
    std::vector<draw::Step> draw() const;
    Outcome languagesChanged(bool changed);

    // The scene is the session's from its construction on, changed in place by the handlers
    // alone: what the session keeps by the scene's revision (the controls and readings last
    // published, the steps last painted) would go stale under a scene assigned over it, so no
    // assignment compiles.
    class OwnScene : public Scene {
    public:
        explicit OwnScene(Scene scene) : Scene(std::move(scene)) {}
        OwnScene(const OwnScene&) = delete;
        OwnScene& operator=(const OwnScene&) = delete;
        OwnScene& operator=(const Scene&) = delete;
        OwnScene& operator=(Scene&&) = delete;
    };

    OwnScene m_scene;
    ShownLanguages m_languages;
    ShownGlossary m_glossary;
    ShownScene m_shown;
    Animation m_animation;
    Clock m_clock;
    int m_handled = 0;
    bool m_ended = false;
    bool m_endReported = false;
    std::optional<std::string> m_fatal;
    std::vector<Element> m_controls;  // the controls as the last outcome left them
    StatusLine m_status;              // as the last outcome left it
    bool m_reducedMotion = false;
    bool m_fullScreen = false;
    bool m_fullScreenAvailable = true;
    bool m_fullScreenAsked = false;  // F or Escape changed it since the last outcome
    Readings m_readings;             // what a screen reader is told, as the last outcome left it
    const TextMetrics& m_metrics;
    RepaintTracker m_repaint;
};

}  // namespace u235

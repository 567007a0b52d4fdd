#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "language/texts.h"

namespace u235 {

// The teacher's keys: the one table of the keys a teacher stops, steps, slows and shows the run
// with, and what a key pressed does by it. The session carries the commands out.

/// What a teacher's keys do to the run. Pause holds it (no timer ticks, and the time paused is not
/// counted); a step, while paused, delivers the next due tick at once and only it; slower and
/// faster halve and double the pace between an eighth and the normal one. The phases count
/// their ticks as ever: only the time between them stretches. Full screen fills the screen with
/// the scene, scaled evenly, or returns to the window's own size; leaving it does only that. The
/// next language turns every text to the next catalogue's while the run goes on. The second
/// language shows every text in it and, again, in the first: the language chosen for the run. The
/// glossary shows the scene's terms over it and holds the run while it stands. Calm turns reduced
/// motion on or off, as the platform's setting does (the page's bar gives it; no key does).
enum class Playback {
    TogglePause,
    Step,
    Slower,
    Faster,
    ToggleFullScreen,
    LeaveFullScreen,
    NextLanguage,
    PreviousLanguage,
    ToggleSecondLanguage,
    ToggleGlossary,
    ToggleCalm
};

/// A key as a front end receives it, named as the web names keys (KeyboardEvent.key).
struct KeyPress {
    std::string_view key;
    /// Ctrl, Alt or Meta was held with it. Shift and the keypad do not count: + needs Shift on
    /// many layouts.
    bool command = false;
    /// Sent again because the key is held down.
    bool repeat = false;
    /// Shift was held with it, as the keyboard's modifier says (Caps Lock is not Shift).
    bool shift = false;
};

/// One of the teacher's keys and what it does.
struct KeyBinding {
    /// As the web names the key (KeyboardEvent.key); a letter stands for itself in either case,
    /// so that Shift and Caps Lock do not matter.
    std::string_view key;
    Playback playback;
    /// The key as the status line (in every language), the German manual page and the README
    /// name it. The English manual page names `key` instead, in words ("Arrow Right").
    std::string_view label;
    /// Only with Shift held: Shift+L turns back where L turns on. A binding without it takes its
    /// key with Shift or without, unless one with it is there for that key.
    bool shift = false;
};

/// The teacher's keys, the one list of them: P or K pause and resume, the right arrow and Page
/// Down (what a presenter's remote sends) step, - and + slow down and speed up, F fills the screen
/// and returns, Escape returns from it (or closes the glossary), L turns to the next language and
/// Shift+L to the one before, T to the second and back, G shows the glossary and closes it. The
/// build writes them into the manual pages and the README's table is checked against them.
std::span<const KeyBinding> teacherKeys();

/// The label of the first key that does the command: the one the status line names.
std::string_view keyLabel(Playback playback);

/// A button of the bar a front end shows for a screen without keys (the page's, on a tablet): the
/// command a teacher's key gives, or calm, which no key gives, and its name in the catalogues.
struct BarButton {
    /// What the front end names it by (an id in the page).
    std::string_view id;
    Playback playback;
    Text name;
    /// It turns something on and off (Session::isOn says which): a toggle button.
    bool toggles;
};

/// The bar's buttons in their order: pause, step, slower, faster, full screen, calm, the second
/// language (T) and the glossary (G, named by its title). The language is chosen beside them by
/// name, from Language::all().
std::span<const BarButton> barButtons();

/// What the key does to the run. Empty for every key but the teacher's, and for any key with
/// Ctrl, Alt or Meta: those keep their meaning (Ctrl+P prints).
std::optional<Playback> playbackForKey(const KeyPress& key);

}  // namespace u235

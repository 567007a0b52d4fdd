/*
 * Two constant tables, one of keys and one of bar buttons, feed the lookups here, which scan the
 * key table in order and keep no state. A key press goes through playbackForKey() to a command,
 * and keyLabel() goes back from a command to the key's printed name.
 */
#include "animation/teacher_keys.h"

#include <array>

namespace u235 {

namespace {

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The same key: a one-letter name in either case.
bool sameKey(std::string_view binding, std::string_view pressed) {
    // Longer names must match exactly, so "escape" does not find "Escape".
    if (binding.size() == 1 && pressed.size() == 1) {
        return lowerCase(binding[0]) == lowerCase(pressed[0]);
    }
    return binding == pressed;
}

}  // namespace

std::span<const KeyBinding> teacherKeys() {
    // Order matters: keyLabel() takes the first entry for a command, so the pause is named "P",
    // not "K". The size must equal the number of entries, since a spare one would be zero-filled
    // and bind an empty key name to TogglePause.
    static constexpr std::array<KeyBinding, 12> kBindings{{
        {"p", Playback::TogglePause, "P"},
        {"k", Playback::TogglePause, "K"},
        {"ArrowRight", Playback::Step, "→"},
        {"PageDown", Playback::Step, "Bild ab"},
        {"-", Playback::Slower, "-"},
        {"+", Playback::Faster, "+"},
        {"f", Playback::ToggleFullScreen, "F"},
        {"Escape", Playback::LeaveFullScreen, "Esc"},
        {"l", Playback::NextLanguage, "L"},
        {"l", Playback::PreviousLanguage, "Umschalt+L", true},
        {"t", Playback::ToggleSecondLanguage, "T"},
        {"g", Playback::ToggleGlossary, "G"},
    }};
    return kBindings;
}

std::span<const BarButton> barButtons() {
    static constexpr std::array<BarButton, 8> kButtons{{
        {"pause", Playback::TogglePause, Text::BarPause, true},
        {"step", Playback::Step, Text::BarStep, false},
        {"slower", Playback::Slower, Text::BarSlower, false},
        {"faster", Playback::Faster, Text::BarFaster, false},
        {"full-screen", Playback::ToggleFullScreen, Text::BarFullScreen, true},
        {"calm", Playback::ToggleCalm, Text::BarCalm, true},
        {"second", Playback::ToggleSecondLanguage, Text::BarSecond, true},
        {"glossary", Playback::ToggleGlossary, Text::GlossaryTitle, true},
    }};
    return kButtons;
}

std::string_view keyLabel(Playback playback) {
    for (const KeyBinding& b : teacherKeys()) {
        if (b.playback == playback) {
            return b.label;
        }
    }
    // ToggleCalm ends here, as no key is bound to it.
    return {};
}

std::optional<Playback> playbackForKey(const KeyPress& key) {
    if (key.command) {
        return std::nullopt;
    }
    // A binding with Shift first: Shift+L is not L.
    for (const bool shift : {true, false}) {
        // Shift+P finds nothing in the first pass and matches "p" in the second; "L" from Caps
        // Lock alone skips the Shift binding and gives NextLanguage.
        for (const KeyBinding& b : teacherKeys()) {
            if (b.shift == shift && (!shift || key.shift) && sameKey(b.key, key.key)) {
                return b.playback;
            }
        }
    }
    return std::nullopt;
}

}  // namespace u235

// The teacher's keys: which key gives which command, and which keys stay the platform's.
#include "animation/teacher_keys.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "language/language.h"

namespace u235 {
namespace {

// The keys that keep their meaning beside the teacher's: the buttons' keys, the browser's and
// the desktop's own, and every key pressed with Ctrl, Alt or Meta (Ctrl+P prints).
TEST(PlaybackKeyTest, LeavesEveryOtherKeyToThePlatform) {
    for (const std::string_view key : {" ", "Enter", "Tab", "F11", "F5", "ArrowLeft", "ArrowUp",
                                       "ArrowDown", "PageUp", "Home", "End", "x", ""}) {
        EXPECT_EQ(playbackForKey(KeyPress{key}), std::nullopt) << "key \"" << key << '"';
    }
    for (const KeyBinding& b : teacherKeys()) {
        EXPECT_FALSE(b.label.empty()) << "the manual pages name every key: \"" << b.key << '"';
        EXPECT_EQ(playbackForKey(KeyPress{b.key, true}), std::nullopt)
            << "with Ctrl, Alt or Meta: \"" << b.key << '"';
        EXPECT_EQ(playbackForKey(KeyPress{b.key, false, true, b.shift}), b.playback)
            << "a repeat is still the key: \"" << b.key << '"';
    }
}

// Each command has a key, and a letter acts alike with Caps Lock on.
TEST(PlaybackKeyTest, ReachesEveryCommandWhateverTheLettersCase) {
    for (const Playback command :
         {Playback::TogglePause, Playback::Step, Playback::Slower, Playback::Faster,
          Playback::ToggleFullScreen, Playback::LeaveFullScreen, Playback::NextLanguage,
          Playback::PreviousLanguage, Playback::ToggleSecondLanguage, Playback::ToggleGlossary}) {
        EXPECT_TRUE(std::ranges::any_of(teacherKeys(), [&](const KeyBinding& b) {
            return b.playback == command;
        })) << static_cast<int>(command);
        EXPECT_FALSE(keyLabel(command).empty()) << static_cast<int>(command);
    }
    for (const KeyBinding& b : teacherKeys()) {
        if (b.key.size() == 1 && std::isalpha(static_cast<unsigned char>(b.key[0]))) {
            const char other[] = {
                static_cast<char>(std::islower(b.key[0]) ? std::toupper(b.key[0])
                                                         : std::tolower(b.key[0])),
                '\0'};
            EXPECT_EQ(playbackForKey(KeyPress{other, false, false, b.shift}), b.playback) << b.key;
        }
    }
}

// Shift matters to L alone: Shift+L turns back, Caps Lock's L turns on; Shift and P, or the +
// that needs Shift on many keyboards, stay what they are.
TEST(PlaybackKeyTest, ShiftTurnsLBackAndLeavesTheOtherKeys) {
    struct Case {
        KeyPress key;
        std::optional<Playback> playback;
    };
    for (const auto& [key, playback] : {
             Case{{"L", false, false, true}, Playback::PreviousLanguage},
             Case{{"l", false, false, true}, Playback::PreviousLanguage},
             Case{{"L", false, true, true}, Playback::PreviousLanguage},
             Case{{"L"}, Playback::NextLanguage},
             Case{{"L", true, false, true}, std::nullopt},
             Case{{"P", false, false, true}, Playback::TogglePause},
             Case{{"+", false, false, true}, Playback::Faster},
         }) {
        EXPECT_EQ(playbackForKey(key), playback) << key.key << (key.shift ? " with Shift" : "");
    }
}

// The bar's buttons give the keys' commands (and calm, which no key gives), each once, each named
// in every language, a name of its own.
TEST(BarButtonsTest, GiveTheKeysCommandsEachNamedInEveryLanguage) {
    std::set<std::string_view> ids;
    for (const BarButton& b : barButtons()) {
        EXPECT_TRUE(ids.insert(b.id).second) << b.id;
        EXPECT_TRUE(
            b.playback == Playback::ToggleCalm ||
            std::ranges::any_of(teacherKeys(),
                                [&](const KeyBinding& k) { return k.playback == b.playback; }))
            << b.id;
    }
    std::set<std::string> languageNames;
    for (const Language language : Language::all()) {
        EXPECT_TRUE(languageNames.insert(text(language, Text::LanguageName)).second)
            << "each language has a name of its own: " << language.code();
        std::set<std::string> names;
        for (const BarButton& b : barButtons()) {
            const std::string name = text(language, b.name);
            EXPECT_FALSE(name.empty()) << language.code() << ": " << b.id;
            EXPECT_TRUE(names.insert(name).second) << language.code() << ": " << name;
        }
        EXPECT_FALSE(text(language, Text::LanguageName).empty()) << language.code();
    }
}

}  // namespace
}  // namespace u235

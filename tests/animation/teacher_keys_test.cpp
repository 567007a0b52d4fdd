// The teacher's keys: which key gives which command, and which keys stay the platform's.
#include "animation/teacher_keys.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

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
        EXPECT_EQ(playbackForKey(KeyPress{b.key, false, true}), b.playback)
            << "a repeat is still the key: \"" << b.key << '"';
    }
}

// Each command has a key, and a letter acts alike with Caps Lock on.
TEST(PlaybackKeyTest, ReachesEveryCommandWhateverTheLettersCase) {
    for (const Playback command :
         {Playback::TogglePause, Playback::Step, Playback::Slower, Playback::Faster,
          Playback::ToggleFullScreen, Playback::LeaveFullScreen, Playback::NextLanguage,
          Playback::ToggleSecondLanguage, Playback::ToggleGlossary}) {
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
            EXPECT_EQ(playbackForKey(KeyPress{other}), b.playback) << b.key;
        }
    }
}

}  // namespace
}  // namespace u235

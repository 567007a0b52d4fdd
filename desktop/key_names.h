#pragma once

#include <string>

class QKeyEvent;

namespace u235 {

/// The key as the web names it (KeyboardEvent.key), which is how the core knows the teacher's
/// keys: a key that writes text by that text (as the layout makes it: + with Shift, or on the
/// keypad), every other key by its name ("ArrowRight", "Home", "F5"); empty for a key the web
/// has no name for.
std::string webKeyName(const QKeyEvent& key);

}  // namespace u235

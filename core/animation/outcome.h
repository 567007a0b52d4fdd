#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace u235 {

/// What a front end carries out after it handed the session a click, a key or the time.
struct Outcome {
    /// How many handlers ran.
    int handled = 0;
    /// The buttons and labels whose properties changed, by their index in the scene's elements:
    /// the front end's own controls and the screen reader follow them.
    std::vector<std::size_t> changedControls;
    /// The program ended just now (Ende): the front end closes.
    bool ended = false;
    /// A fatal run-time error ended the program just now; its text for the report, in the
    /// session's language.
    std::optional<std::string> fatal;
    /// The status line changed: the front end tells the screen reader its new text, once.
    bool statusChanged = false;
    /// What a sighted pupil just saw happen, in order, and the new summary once the language
    /// changed: the front end has a screen reader say each once, without moving the focus. Empty
    /// on plain ticks and at rest.
    std::vector<std::string> announcements;
    /// The summary, the picture's text alternative or a nuclide's name changed: the front end
    /// takes readings() anew.
    bool readingsChanged = false;
    /// The language changed just now: the front end renames its window and says so to the
    /// platform (the page's lang); the changed texts come as ever.
    bool languageChanged = false;
    /// F or Escape asked for full screen or for the window's own size: the front end shows
    /// the program as fullScreen() says.
    bool fullScreenChanged = false;
    /// G or Escape opened or closed the glossary, or its words changed with the language: the
    /// front end shows glossary() over the scene, or no longer.
    bool glossaryChanged = false;
};

}  // namespace u235

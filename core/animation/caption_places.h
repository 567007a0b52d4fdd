#pragma once

#include <string>
#include <vector>

#include "scene/element.h"

namespace u235 {

/// A caption in German as a box of the scene shows it: the label or button, its font and the
/// room it has, in twips. What the fit checks measure every language's caption against.
struct CaptionPlace {
    std::string element;
    std::string caption;
    Font font;
    double width = 0;
    double height = 0;
    /// The caption must stand on one line: a button's, and the title.
    bool oneLine = false;
    /// A push button's caption; its width is the room inside the frame.
    bool button = false;
    friend bool operator==(const CaptionPlace&, const CaptionPlace&) = default;
};

/// Room a button's caption keeps from its frame on each side, in pixels.
inline constexpr double kButtonCaptionInset = 8;

/// Every caption a whole run shows, each in each box once: the scene table's, those the handlers
/// set tick by tick, and those of the next Start; the buttons' with the room inside their frame.
std::vector<CaptionPlace> captionPlaces();

}  // namespace u235

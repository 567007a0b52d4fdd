#pragma once

#include "scene/drawing.h"

namespace u235 {

/// The frame that marks the push button with the focus, in every front end: a frame of kWidth
/// pixels in the text's colour whose outer edge lies kInset pixels inside the button's edge, in
/// device-independent pixels (a CSS pixel in the page). It shows whenever the button has the
/// focus, so that a pupil sees at a glance which button Space or Enter would press.
struct FocusFrame {
    static constexpr int kWidth = 2;
    static constexpr int kInset = 3;
    /// The window text's colour of the standard scheme, as the buttons' captions have it.
    static Rgb colour() { return ColourTable::standard().table[ColourTable::kWindowText]; }
};

}  // namespace u235

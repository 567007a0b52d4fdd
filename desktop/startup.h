#pragma once

#include <memory>

#include "desktop/form_window.h"
#include "scene/scene.h"

namespace u235 {

/// The one start-up of Form1, for the program and for the headless frame renderer alike: the
/// same light look on every desktop, the embedded faces, the burst picture; then the window is
/// built from the scene, shown, and Command1 has the keyboard focus. Needs a QApplication.
/// Returns null, after saying why on stderr, when the burst picture cannot be read.
/// Every text is in that language; the wall clock is the window's own unless one is given.
std::unique_ptr<FormWindow> startWindow(Scene scene, Language language,
                                        FormWindow::WallClock wallClock = {});

}  // namespace u235

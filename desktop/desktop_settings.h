#pragma once

namespace u235 {

/// True where the desktop asks programs to spare animations: GNOME's "reduce animation"
/// (org.gnome.desktop.interface enable-animations off). Read through GIO where the system has
/// it, so that the program neither needs GIO nor starts a process for it; false elsewhere.
bool desktopAsksForReducedMotion();

}  // namespace u235

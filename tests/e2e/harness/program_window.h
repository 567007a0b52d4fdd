#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness/image.h"
#include "tests/e2e/harness/process.h"
#include "tests/e2e/harness/x_display.h"

namespace u235 {

/// A program running in a real window on an X server of its own, driven with real X input
/// (xdotool: the XTEST extension) and looked at through snapshots of its window.
class ProgramWindow {
public:
    /// Starts a virtual display and the program on it (with extra environment) and waits until
    /// a window with that title is viewable. Throws when either does not come up in time. The
    /// command may put a tool in front of the program (valgrind, say).
    ProgramWindow(const std::vector<std::string>& command, const std::string& title,
                  Environment extra = {},
                  std::chrono::milliseconds timeout = std::chrono::seconds(60));
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    const std::string& display() const { return m_display->name(); }
    WindowId window() const { return m_window; }
    XClient& x() { return *m_x; }
    Process& process() { return *m_process; }

    /// What the program wrote to stdout and stderr so far.
    std::string output() const;

    /// The whole window; empty once it is gone.
    Image snapshot();
    /// A part of the window; empty once it is gone.
    Image grab(PixelRect area);

    /// Polls snapshots of the area (the whole window when empty) until the condition holds and
    /// returns that snapshot. At the time-out it returns nothing and keeps the last snapshot.
    std::optional<Image> waitFor(
        const std::function<bool(const Image&)>& condition, std::chrono::milliseconds timeout,
        PixelRect area = {}, std::chrono::milliseconds interval = std::chrono::milliseconds(25));
    const Image& lastSnapshot() const { return m_last; }

    /// A press and release of the left mouse button at a point of the window.
    void click(int x, int y);
    /// Gives the window the keyboard focus (there is no window manager to do it).
    void focus();
    /// Key presses through XTEST, to the focused window, e.g. {"Tab", "space", "Return"}.
    void keys(const std::vector<std::string>& names);
    /// Any xdotool command line, on this display; fails the caller when it fails.
    void xdotool(const std::vector<std::string>& arguments);

    /// Waits for the program's end.
    std::optional<ExitInfo> waitForExit(std::chrono::milliseconds timeout);

    /// Finds another window of the program (a message box, say) by its title.
    std::optional<WindowId> waitForWindow(const std::string& title,
                                          std::chrono::milliseconds timeout);

private:
    std::unique_ptr<TempDir> m_dir;
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<XClient> m_x;
    std::unique_ptr<Process> m_process;
    std::string m_outputPath;
    WindowId m_window = 0;
    Image m_last;
};

/// The environment a program needs to run on that X display the same way on every machine: the
/// xcb platform, one device pixel per logical pixel, a private runtime directory.
Environment xcbEnvironment(const std::string& display, const std::string& runtimeDir);

}  // namespace u235

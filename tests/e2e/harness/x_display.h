#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "tests/e2e/harness/image.h"
#include "tests/e2e/harness/process.h"

namespace u235 {

/// An X server of its own (Xvfb) on a free display number, stopped when dropped. Tests that run
/// side by side each get their own.
class VirtualDisplay {
public:
    /// Starts Xvfb with one 1280x1024 true-colour screen at 96 dpi, listening on no TCP port.
    explicit VirtualDisplay(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// The DISPLAY value, ":N".
    const std::string& name() const { return m_name; }
    pid_t serverPid() const { return m_server ? m_server->pid() : -1; }

private:
    std::unique_ptr<Process> m_server;
    std::string m_name;
};

using WindowId = unsigned long;

/// A client connection to an X server that looks at windows: finds them, reads their pixels
/// and asks them to close as a window manager would.
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    /// The first viewable top-level window whose title starts so, of that process when pid > 0.
    std::optional<WindowId> findWindow(std::string_view title, pid_t pid = 0);

    /// The window's size, and its position on the screen.
    std::optional<PixelRect> geometry(WindowId window);

    /// The pixels of a part of the window as the screen shows them; nothing once it is gone.
    std::optional<Image> grab(WindowId window, PixelRect area);

    /// The whole window.
    std::optional<Image> grab(WindowId window);

    /// Sends WM_DELETE_WINDOW, as a window manager's close control does.
    bool requestClose(WindowId window);

    /// The window's title (_NET_WM_NAME, else WM_NAME).
    std::string title(WindowId window);

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
};

}  // namespace u235

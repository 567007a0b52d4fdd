/*
 * Starts a private X server and looks at its windows through an ordinary client connection.
 * VirtualDisplay lets Xvfb choose a free number and reads it back through a pipe; the name made
 * from it is what an XClient opens. Most requests on windows go through Connection::checked, which
 * turns Xlib's asynchronous errors into a yes or no by way of g_lastError, shared by every
 * connection in the process. findWindow relies on title, and the whole-window grab on geometry.
 */
#include "tests/e2e/harness/x_display.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace u235 {

namespace {

using Clock = std::chrono::steady_clock;

// Xlib reports protocol errors through one process-wide handler. A window that vanishes between
// two requests is normal here (the program under test may end at any time), so errors are noted
// and the request that caused them answers "nothing".
int g_lastError = 0;

// Replaces Xlib's default handler, which would end the process on the first protocol error.
int noteError(Display*, XErrorEvent* event) {
    g_lastError = event->error_code;
    return 0;
}

// Xlib ends the process even if this handler returns; _Exit does so at once, without destructors
// that would use the dead connection.
int lostServer(Display*) {
    std::fputs("x_display: the X server went away\n", stderr);
    std::_Exit(2);
}

// Returns the text before the first newline, or an empty string on time-out, end of file or read
// error. The number may come in pieces: "9" and then "9\n" give "99".
std::string readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Also keeps a negative time-out from poll, which would wait without limit.
        if (left.count() <= 0) {
            return {};
        }
        pollfd p{fd, POLLIN, 0};
        // A time-out and an interrupting signal both lead back to the deadline check, which
        // decides.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[32];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return {};
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text.substr(0, text.find('\n'));
}

// Counts the zero bits below the mask's lowest set bit: 0xFF00 gives 8. An empty mask gives 0
// instead of looping for ever.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

VirtualDisplay::VirtualDisplay(std::chrono::milliseconds timeout) {
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    m_server = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 "1280x1024x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"},
        Environment{}, std::string{}, fds[1]);
    // The parent's copy of the write end must go before the read: while it is open, a server that
    // dies early gives no end of file, and the whole time-out would pass.
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0], timeout);
    close(fds[0]);
    // Empty may mean a time-out with the server still running, so it is stopped before the throw.
    if (number.empty()) {
        m_server->stop();
        throw std::runtime_error("Xvfb did not start (is the Debian package xvfb installed?)");
    }
    m_name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() = default;

struct XClient::Connection {
    Display* display = nullptr;
    Atom netWmName = 0;
    Atom utf8String = 0;
    Atom netWmPid = 0;
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;

    // Runs a request and tells whether the server accepted it.
    template <typename F>
    bool checked(F request) {
        // Draws in errors of earlier requests, so that they are not charged to this one.
        XSync(display, False);
        g_lastError = 0;
        request();
        // Waits until the server has handled the request; an error it caused has reached noteError
        // by then.
        XSync(display, False);
        return g_lastError == 0;
    }
};

XClient::XClient(const std::string& display) : m_x(std::make_unique<Connection>()) {
    XSetErrorHandler(&noteError);
    XSetIOErrorHandler(&lostServer);
    m_x->display = XOpenDisplay(display.c_str());
    if (!m_x->display) {
        throw std::runtime_error("cannot open display " + display);
    }
    // False creates an atom that nobody has used yet, so connecting before the program under test
    // still gives usable atoms.
    m_x->netWmName = XInternAtom(m_x->display, "_NET_WM_NAME", False);
    m_x->utf8String = XInternAtom(m_x->display, "UTF8_STRING", False);
    m_x->netWmPid = XInternAtom(m_x->display, "_NET_WM_PID", False);
    m_x->wmProtocols = XInternAtom(m_x->display, "WM_PROTOCOLS", False);
    m_x->wmDeleteWindow = XInternAtom(m_x->display, "WM_DELETE_WINDOW", False);
}

XClient::~XClient() {
    if (m_x->display) {
        XCloseDisplay(m_x->display);
    }
}

std::string XClient::title(WindowId window) {
    Display* d = m_x->display;
    std::string result;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length 1024 counts 32-bit units, so up to 4096 bytes of title are read.
    const bool ok = m_x->checked([&] {
        XGetWindowProperty(d, window, m_x->netWmName, 0, 1024, False, m_x->utf8String, &type,
                           &format, &count, &after, &data);
    });
    // A missing property comes back with format 0, one of another type without items; either
    // leaves the result empty and leads on to WM_NAME.
    if (ok && data && format == 8) {
        result.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) {
        XFree(data);
    }
    if (!result.empty() || !ok) {
        return result;
    }
    char* name = nullptr;
    if (m_x->checked([&] { XFetchName(d, window, &name); }) && name) {
        result = name;
    }
    if (name) {
        XFree(name);
    }
    return result;
}

// Looks only at direct children of the root, from the bottom of the stack upwards, so the lowest
// match wins. A window manager that wraps windows in frames would hide them from this search.
std::optional<WindowId> XClient::findWindow(std::string_view title, pid_t pid) {
    Display* d = m_x->display;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        return std::nullopt;
    }
    const std::vector<Window> windows(children, children + count);
    if (children) {
        XFree(children);
    }
    for (const Window w : windows) {
        // The window may have gone since the tree was read; the failed request then skips it.
        XWindowAttributes attributes{};
        if (!m_x->checked([&] { XGetWindowAttributes(d, w, &attributes); }) ||
            attributes.map_state != IsViewable) {
            continue;
        }
        // A dialog's title carries the application's name after it.
        if (!this->title(w).starts_with(title)) {
            continue;
        }
        if (pid > 0) {
            Atom type = 0;
            int format = 0;
            unsigned long n = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            m_x->checked([&] {
                XGetWindowProperty(d, w, m_x->netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                                   &n, &after, &data);
            });
            // Xlib hands out format 32 items as longs, 8 bytes each on 64-bit Linux, hence the
            // cast to unsigned long. A window without the property never matches.
            const bool same = data && format == 32 && n == 1 &&
                              static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
            if (data) {
                XFree(data);
            }
            if (!same) {
                continue;
            }
        }
        return w;
    }
    return std::nullopt;
}

std::optional<PixelRect> XClient::geometry(WindowId window) {
    Display* d = m_x->display;
    XWindowAttributes attributes{};
    if (!m_x->checked([&] { XGetWindowAttributes(d, window, &attributes); })) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, so the window's own origin is
    // translated to the root's coordinates.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return PixelRect{x, y, attributes.width, attributes.height};
}

// The area counts from the window's top left corner and must lie within the window and on the
// screen, otherwise the server refuses it.
std::optional<Image> XClient::grab(WindowId window, PixelRect area) {
    Display* d = m_x->display;
    // XGetImage waits for its reply, and answers nothing when the window is gone or unmapped.
    XImage* image = XGetImage(d, window, area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (!image) {
        return std::nullopt;
    }
    Image out(area.width, area.height);
    const int rs = shiftOf(image->red_mask);
    const int gs = shiftOf(image->green_mask);
    const int bs = shiftOf(image->blue_mask);
    // With this layout a pixel 0x00RRGGBB lies in memory as B, G, R and a spare byte, so the bytes
    // can be read directly, without a call of XGetPixel for each pixel.
    const bool fast = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                      image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                      image->blue_mask == 0xFF;
    for (int y = 0; y < area.height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(image->data) +
                          static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = 0; x < area.width; ++x) {
            if (fast) {
                const unsigned char* p = row + std::ptrdiff_t{4} * x;
                out.set(x, y, Rgb{p[2], p[1], p[0]});
            } else {
                const unsigned long p = XGetPixel(image, x, y);
                out.set(x, y,
                        Rgb{static_cast<int>((p & image->red_mask) >> rs),
                            static_cast<int>((p & image->green_mask) >> gs),
                            static_cast<int>((p & image->blue_mask) >> bs)});
            }
        }
    }
    XDestroyImage(image);
    return out;
}

std::optional<Image> XClient::grab(WindowId window) {
    const auto g = geometry(window);
    if (!g) {
        return std::nullopt;
    }
    return grab(window, PixelRect{0, 0, g->width, g->height});
}

// True means only that the server accepted the event; the program may still be running. With an
// empty event mask, the event goes to the client that created the window.
bool XClient::requestClose(WindowId window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_x->wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(m_x->wmDeleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    return m_x->checked([&] { XSendEvent(m_x->display, window, False, NoEventMask, &event); });
}

}  // namespace u235

/*
 * Opens its own X connection, asks the server to report damage on one window, and turns the
 * reports into arrival times. The server reports only when the damage goes from empty to
 * non-empty, so next() must empty it after each report to get another. next() drains queued events
 * before it looks at the deadline, so a zero time-out still returns a change already waiting.
 */
#include "bench/damage_watch.h"

#include <stdexcept>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

namespace u235 {

struct DamageWatch::Connection {
    Display* display = nullptr;
    Damage damage = 0;
    int eventBase = 0;
};

DamageWatch::DamageWatch(const std::string& display, WindowId window)
    : m_x(std::make_unique<Connection>()) {
    m_x->display = XOpenDisplay(display.c_str());
    if (!m_x->display) {
        throw std::runtime_error("cannot open display " + display);
    }
    int errorBase = 0;
    if (!XDamageQueryExtension(m_x->display, &m_x->eventBase, &errorBase)) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here.
        XCloseDisplay(m_x->display);
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    m_x->damage = XDamageCreate(m_x->display, window, XDamageReportNonEmpty);
    XSync(m_x->display, False);
}

DamageWatch::~DamageWatch() {
    XDamageDestroy(m_x->display, m_x->damage);
    XCloseDisplay(m_x->display);
}

std::optional<std::chrono::steady_clock::time_point> DamageWatch::next(
    std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    Display* d = m_x->display;
    for (;;) {
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == m_x->eventBase + XDamageNotify) {
                const auto arrived = Clock::now();
                // Clearing the damage at once re-arms the report for the next frame.
                XDamageSubtract(d, m_x->damage, None, None);
                // Sends the subtraction now; left in Xlib's buffer it would wait until the
                // caller's next X call on this connection.
                XFlush(d);
                return arrived;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

}  // namespace u235

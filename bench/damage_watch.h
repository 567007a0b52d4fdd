#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/harness/x_display.h"

namespace u235 {

/// Tells when a window's content changes, through the X DAMAGE extension, so that each frame the
/// program puts on screen can be timed without polling the window (which would load the very
/// machine whose timing is measured).
class DamageWatch {
public:
    DamageWatch(const std::string& display, WindowId window);
    ~DamageWatch();
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    /// Waits for the next change and returns when it arrived; nothing at the time-out. Changes
    /// that follow each other before this is called again count as one.
    std::optional<std::chrono::steady_clock::time_point> next(std::chrono::milliseconds timeout);

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
};

}  // namespace u235

/*
 * Runs a program on an X server of its own and drives its window from outside. The constructor
 * starts the display, connects a client, launches the program and polls until the titled window
 * appears. From then on pictures come through the client, while input goes through the xdotool
 * command on the same display. The waits are polling loops against a steady-clock deadline.
 */
#include "tests/e2e/harness/program_window.h"

#include <stdexcept>
#include <thread>

#include <sys/stat.h>

namespace u235 {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

}  // namespace

// The removed variables could otherwise carry the platform, scaling or style of the caller's
// session into the run and change the pixels.
Environment xcbEnvironment(const std::string& display, const std::string& runtimeDir) {
    Environment env;
    env.set = {{"DISPLAY", display},
               {"QT_QPA_PLATFORM", "xcb"},
               {"QT_ENABLE_HIGHDPI_SCALING", "0"},
               {"XDG_RUNTIME_DIR", runtimeDir},
               // The desktop's own settings (its "reduce animation") stay out of the run.
               {"GSETTINGS_BACKEND", "memory"}};
    env.unset = {"WAYLAND_DISPLAY", "QT_SCALE_FACTOR",   "QT_SCREEN_SCALE_FACTORS",
                 "QT_FONT_DPI",     "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME",
                 "XAUTHORITY"};
    return env;
}

ProgramWindow::ProgramWindow(const std::vector<std::string>& command, const std::string& title,
                             Environment extra, milliseconds timeout)
    : m_dir(std::make_unique<TempDir>()) {
    const std::string runtimeDir = m_dir->path() + "/runtime";
    // The XDG rules want the runtime directory open to its owner alone, hence mode 0700.
    mkdir(runtimeDir.c_str(), 0700);
    m_outputPath = m_dir->path() + "/output.txt";

    m_display = std::make_unique<VirtualDisplay>(timeout);
    m_x = std::make_unique<XClient>(m_display->name());
    Environment env = xcbEnvironment(m_display->name(), runtimeDir);
    // The caller's values replace the defaults, and they also win over the removal list, since the
    // child's environment is built by removing first: an extra QT_SCALE_FACTOR takes effect
    // although xcbEnvironment lists it as unset.
    for (auto& [name, value] : extra.set) {
        env.set[name] = value;
    }
    env.unset.insert(env.unset.end(), extra.unset.begin(), extra.unset.end());
    m_process = std::make_unique<Process>(command, env, m_outputPath);

    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (const auto w = m_x->findWindow(title, m_process->pid())) {
            m_window = *w;
            return;
        }
        // Noticing an early exit reports a failed start at once, with the program's output,
        // instead of after the whole timeout.
        if (m_process->poll()) {
            throw std::runtime_error("the program ended before showing its window:\n" + output());
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    throw std::runtime_error("no window titled \"" + title + "\" appeared:\n" + output());
}

// Explicit resets keep this order independent of the order in which the members are declared.
ProgramWindow::~ProgramWindow() {
    // The program goes first, then this client, then the X server.
    m_process.reset();
    m_x.reset();
    m_display.reset();
}

std::string ProgramWindow::output() const {
    return readFile(m_outputPath);
}

// A failed grab becomes an empty image, which waitFor takes as "not yet" and tries again.
Image ProgramWindow::snapshot() {
    auto image = m_x->grab(m_window);
    return image ? std::move(*image) : Image{};
}

Image ProgramWindow::grab(PixelRect area) {
    auto image = m_x->grab(m_window, area);
    return image ? std::move(*image) : Image{};
}

// An area without width means the whole window. The deadline is checked after the condition, so at
// least one picture is taken even with a timeout of zero. The latest picture stays in m_last after
// a time-out too.
std::optional<Image> ProgramWindow::waitFor(const std::function<bool(const Image&)>& condition,
                                            milliseconds timeout, PixelRect area,
                                            milliseconds interval) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        m_last = area.width > 0 ? grab(area) : snapshot();
        if (!m_last.empty() && condition(m_last)) {
            return m_last;
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(interval);
    }
}

// Only DISPLAY differs from the test's own environment, so the input reaches the private display.
// A missing xdotool also ends up in the exception, as exit code 127.
void ProgramWindow::xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Environment env;
    env.set["DISPLAY"] = m_display->name();
    std::string out;
    const ExitInfo result = runCommand(argv, env, std::chrono::seconds(30), &out);
    if (!result.exited || result.code != 0) {
        throw std::runtime_error("xdotool failed: " + out);
    }
}

// The coordinates are relative to the window's top left corner; moving and pressing the left
// button happen in one xdotool call.
void ProgramWindow::click(int x, int y) {
    xdotool({"mousemove", "--window", std::to_string(m_window), std::to_string(x),
             std::to_string(y), "click", "1"});
}

// With --sync the command returns only once the window has the focus, so keys sent next arrive
// there.
void ProgramWindow::focus() {
    xdotool({"windowfocus", "--sync", std::to_string(m_window)});
}

// No window is named here: the keys go to whichever window has the focus, so call focus() first.
void ProgramWindow::keys(const std::vector<std::string>& names) {
    std::vector<std::string> arguments{"key", "--delay", "30"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    xdotool(arguments);
}

std::optional<ExitInfo> ProgramWindow::waitForExit(milliseconds timeout) {
    return m_process->waitFor(timeout);
}

// Unlike waitFor, this checks the deadline before looking, so a timeout of zero finds nothing. A
// program that has ended is not noticed; the wait then lasts the full timeout.
std::optional<WindowId> ProgramWindow::waitForWindow(const std::string& title,
                                                     milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (const auto w = m_x->findWindow(title, m_process->pid())) {
            return w;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    return std::nullopt;
}

}  // namespace u235

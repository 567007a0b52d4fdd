// The real program in a real window, measured from outside on a private Xvfb, and one table of
// the figures: how long each phase lasts on screen and how evenly the timers tick, what one whole
// run and the rest cost in CPU (in turns with a bare Qt window doing the same frames by hand), and
// start-up time and peak memory against a bare Qt window with two push buttons measured in the
// same run. Run by hand (bench/measure_run.sh), never as a test.
//
// Nothing inside the program is instrumented: phases and ticks are read off the window's pixels
// as the X server reports each change through the DAMAGE extension, CPU from /proc.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/damage_watch.h"
#include "tests/e2e/harness/process.h"
#include "tests/e2e/harness/program_window.h"
#include "tests/e2e/harness/scene_checks.h"
#include "tests/e2e/harness/scene_geometry.h"
#include "tests/e2e/harness/x_display.h"

namespace u235 {
namespace {

namespace g = geometry;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Die Grundlagen des Zerfalls";
constexpr const char* kBareTitle = "Bare window";

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: {4, 1, 3, 2}
// sorts to 1, 2, 3, 4 and yields 2.5. An empty list gives NAN.
double median(std::vector<double> v) {
    if (v.empty()) {
        return NAN;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Interpolates linearly between the two nearest ranks. For {10, 20, 30, 40} and q = 0.05, pos is
// 0.15, lo is 0 and hi is 1, so the result is 11.5. q must lie in 0 to 1, or the indices leave the
// vector.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) {
        return NAN;
    }
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(pos));
    const auto hi = static_cast<std::size_t>(std::ceil(pos));
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

// Sample deviation, dividing by n - 1, which is why fewer than two values give NAN. {1, 2, 3, 4}
// has mean 2.5 and squared sum 5, so the result is sqrt(5 / 3), about 1.29.
double stddev(const std::vector<double>& v) {
    if (v.size() < 2) {
        return NAN;
    }
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    double sum = 0;
    for (const double x : v) {
        sum += (x - mean) * (x - mean);
    }
    return std::sqrt(sum / static_cast<double>(v.size() - 1));
}

// All four doubles are passed whatever the pattern uses; printf ignores the surplus. The pattern
// may therefore hold only floating-point conversions, at most four of them, and counts are cast to
// double and printed with %.0f. Text beyond 255 characters is cut off.
std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d);
    return buffer;
}

// What /proc says about a process and all of its threads.
struct ProcStats {
    double cpuSeconds = 0;  // time on a CPU, summed over the threads
    long switches = 0;      // voluntary and involuntary context switches: each is a wake-up
    long peakKiB = 0;       // VmHWM
};

// Finds the first line that starts with the name and reads the number after it; stol skips the
// blanks and stops at a unit, so "VmHWM:   5120 kB" gives 5120. A file that cannot be opened or a
// field that is absent gives 0.
long fieldOf(const std::string& path, const std::string& name) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // A match at position 0 only: "voluntary_ctxt_switches:" must not be found inside
        // "nonvoluntary_ctxt_switches:", or the two counts would be mixed up.
        if (line.rfind(name, 0) == 0) {
            return std::stol(line.substr(name.size()));
        }
    }
    return 0;
}

// A snapshot of running totals since the process began. Callers take one before and one after a
// span and subtract; peakKiB is a high-water mark and is used as it stands.
ProcStats procStats(pid_t pid) {
    ProcStats s;
    const std::string base = "/proc/" + std::to_string(pid);
    if (DIR* dir = opendir((base + "/task").c_str())) {
        while (const dirent* entry = readdir(dir)) {
            // Skips "." and "..", which are not threads.
            if (entry->d_name[0] == '.') {
                continue;
            }
            const std::string task = base + "/task/" + entry->d_name;
            std::ifstream schedstat(task + "/schedstat");
            // The first number in schedstat is the thread's time on a CPU in nanoseconds. It stays
            // 0 if the file cannot be read, for example because the thread has ended since the
            // directory was listed.
            double ns = 0;
            schedstat >> ns;
            s.cpuSeconds += ns / 1e9;
            s.switches += fieldOf(task + "/status", "voluntary_ctxt_switches:") +
                          fieldOf(task + "/status", "nonvoluntary_ctxt_switches:");
        }
        closedir(dir);
    }
    // The memory peak belongs to the process as a whole, so it is read once and not summed over
    // the threads.
    s.peakKiB = fieldOf(base + "/status", "VmHWM:");
    return s;
}

// Counts ink pixels so that callers can set a threshold: more than 20 on the arrow's shaft mean
// the run has started, more than 60 in the closing text mean it has ended.
int inkIn(const Image& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += isInk(image.at(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Holds the private X server, the bench's client connection to it and the directory the launched
// programs use, and offers the steps the measurements share: launch, probe a pixel, click. One
// instance serves the whole benchmark, so the programs all run on the same server.
class WindowBench {
public:
    WindowBench() : m_x(m_display.name()) {
        m_runtimeDir = m_dir.path() + "/runtime";
        // Mode 0700 is what a runtime directory in the XDG sense must have: access for its owner
        // alone.
        mkdir(m_runtimeDir.c_str(), 0700);
    }

    struct Launched {
        std::unique_ptr<Process> process;
        WindowId window = 0;
        double startupSeconds = 0;
    };

    // Starts a program and waits for its first painted frame: the window is there and the
    // probe pixel inside the first push button shows its face (an unpainted window shows the
    // black root beneath).
    Launched launch(const std::vector<std::string>& command, const std::string& title,
                    const std::function<bool(WindowId)>& painted) {
        Launched l;
        // The clock starts before the process is created, so the start-up figure includes creating
        // and loading it.
        const auto t0 = Clock::now();
        l.process =
            std::make_unique<Process>(command, xcbEnvironment(m_display.name(), m_runtimeDir));
        while (secondsSince(t0) < 60) {
            // The window is looked up only until it is found; after that each turn costs just the
            // probe. The probe may need several turns, since a window can exist before it has
            // content.
            if (!l.window) {
                if (const auto w = m_x.findWindow(title, l.process->pid())) {
                    l.window = *w;
                }
            }
            if (l.window && painted(l.window)) {
                l.startupSeconds = secondsSince(t0);
                return l;
            }
            // The pause bounds how finely start-up is resolved: short beside a start-up of many
            // milliseconds, yet it leaves the CPU free for the program being timed.
            std::this_thread::sleep_for(200us);
        }
        throw std::runtime_error(command.front() + " showed no painted window");
    }

    Rgb pixel(WindowId w, g::Point p) {
        const auto image = m_x.grab(w, {static_cast<int>(p.x), static_cast<int>(p.y), 1, 1});
        // A failed grab counts as black, which both painted checks take for a window not painted
        // yet, so launch() simply tries again.
        return image ? image->at(0, 0) : Rgb{0, 0, 0};
    }

    bool buttonPainted(WindowId w) {
        // The probe sits 6 pixels in from the left edge at half height. A light grey such as (192,
        // 192, 192) sums to 576 and passes the limit of 300; black sums to 0.
        const Rgb face = pixel(w, {g::kCommand1.x + 6, g::kCommand1.y + g::kCommand1.h / 2});
        return face.r + face.g + face.b > 300;
    }

    // Asks for the nucleus in its exact colour as well as the button, so that a window with only
    // its button drawn does not end the start-up time too early.
    bool u235Painted(WindowId w) {
        return buttonPainted(w) &&
               pixel(w, g::inside(g::kNucleusAtStart, 180, 0.6)) == Rgb{192, 0, 0};
    }

    // Clicks the middle of the button through xdotool, a process of its own, with coordinates
    // relative to the window. The program thus gets its input from outside, as from a user.
    void click(WindowId w, const g::Box& button) {
        Environment env;
        env.set = {{"DISPLAY", m_display.name()}};
        runCommand({"xdotool", "mousemove", "--window", std::to_string(w),
                    std::to_string(static_cast<int>(button.x + button.w / 2)),
                    std::to_string(static_cast<int>(button.y + button.h / 2)), "click", "--delay",
                    "1", "1"},
                   env, 30s);
    }

    XClient& x() { return m_x; }
    const std::string& display() const { return m_display.name(); }
    pid_t serverPid() const { return m_display.serverPid(); }

private:
    // The order of these members matters. m_x is built from the name of m_display, and since
    // destruction runs in reverse, the client connection goes before the server it talks to and
    // the directory goes last.
    TempDir m_dir;
    VirtualDisplay m_display;
    XClient m_x;
    std::string m_runtimeDir;
};

// The three lists run in parallel, with one entry for each counted round.
struct StartupFigures {
    std::vector<double> u235;
    std::vector<double> bare;
    std::vector<double> bareIdlePeakKiB;
};

// Launches the two programs alternately, so that slow drifts of the machine touch both lists
// alike. With rounds = 11 each is started 12 times and 11 results are kept, as round -1 is thrown
// away.
StartupFigures measureStartup(WindowBench& bench, int rounds) {
    StartupFigures f;
    // One launch of each first fills the caches (files, fontconfig) for both alike.
    for (int round = -1; round < rounds; ++round) {
        auto u = bench.launch({U235_EXECUTABLE}, kTitle,
                              [&](WindowId w) { return bench.u235Painted(w); });
        // Stopped before the other program starts, so that the two never compete for the CPU
        // during a start-up.
        u.process->stop();
        auto b = bench.launch({BARE_WINDOW_EXECUTABLE}, kBareTitle,
                              [&](WindowId w) { return bench.buttonPainted(w); });
        // Gives the bare window a second to finish what it does after its first frame, so that the
        // peak covers that too. The reading must come before stop(), because /proc forgets a
        // process that has ended.
        std::this_thread::sleep_for(1s);
        const long bareHwm = procStats(b.process->pid()).peakKiB;
        b.process->stop();
        if (round >= 0) {
            f.u235.push_back(u.startupSeconds);
            f.bare.push_back(b.startupSeconds);
            f.bareIdlePeakKiB.push_back(static_cast<double>(bareHwm));
        }
    }
    return f;
}

// CPU times are differences between two snapshots, in seconds; peakKiB is the one absolute value.
// phase1CpuSeconds becomes NAN when the capture was not seen.
struct CostFigures {
    double runSeconds = 0;
    double runCpuSeconds = 0;
    double phase1CpuSeconds = 0;  // Start to capture: 175 ticks, each repainting what it changed
    double serverCpuSeconds = 0;
    double restBeforeCpu = 0;
    long restBeforeSwitches = 0;
    double restAfterCpu = 0;
    long restAfterSwitches = 0;
    double restSeconds = 0;
    long peakKiB = 0;
};

// The span over which a run's CPU is counted, from the click on Start: the run (11.05 s) and the
// rest of a second after it, the same for u235 and the window that does its frames by hand.
constexpr auto kRunSpan = 12s;

// One whole run watched only lightly (a small grab every 20 ms), so that the CPU it costs is the
// program's own; then the rest before and after it.
CostFigures measureCost(WindowBench& bench, std::chrono::seconds rest) {
    CostFigures f;
    f.restSeconds = static_cast<double>(rest.count());
    auto u =
        bench.launch({U235_EXECUTABLE}, kTitle, [&](WindowId w) { return bench.u235Painted(w); });
    const pid_t pid = u.process->pid();
    // Lets the work left over from start-up die down, so that it is not counted as cost at rest.
    std::this_thread::sleep_for(1s);

    ProcStats a = procStats(pid);
    std::this_thread::sleep_for(rest);
    ProcStats b = procStats(pid);
    f.restBeforeCpu = b.cpuSeconds - a.cpuSeconds;
    f.restBeforeSwitches = b.switches - a.switches;

    // Both baselines are taken before the click, so that handling the click belongs to the run.
    const ProcStats server0 = procStats(bench.serverPid());
    const ProcStats run0 = procStats(pid);
    const auto t0 = Clock::now();
    bench.click(u.window, g::kCommand1);
    // This point turns kRed when the nucleus captures the neutron, which marks the end of phase 1.
    const g::Point nucleusProbe = g::inside(g::kNucleusCaptured, 90, 0.6);
    std::optional<ProcStats> captured;
    while (secondsSince(t0) < std::chrono::duration<double>(kRunSpan).count()) {
        // Only the first sighting is kept. The snapshot comes as late as one pause and one grab
        // after the capture, so the phase 1 figure may include a few milliseconds of what follows.
        if (!captured && bench.pixel(u.window, nucleusProbe) == kRed) {
            captured = procStats(pid);
        }
        std::this_thread::sleep_for(20ms);
    }
    const ProcStats run1 = procStats(pid);
    // The real length of the span, a little over 12 s because the loop ends on a 20 ms step. The
    // percentages divide by this and not by the nominal span.
    f.runSeconds = secondsSince(t0);
    const auto image = bench.x().grab(u.window, g::kClosingTextLines.inner(0));
    // Proof that the run went through to its end. One that hung or never started would use little
    // CPU and pass for a cheap one, so it stops the benchmark instead.
    if (!image || inkIn(*image) <= 60) {
        throw std::runtime_error("the run had not reached its closing scene");
    }
    f.runCpuSeconds = run1.cpuSeconds - run0.cpuSeconds;
    f.phase1CpuSeconds = captured ? captured->cpuSeconds - run0.cpuSeconds : NAN;
    f.serverCpuSeconds = procStats(bench.serverPid()).cpuSeconds - server0.cpuSeconds;

    // Keeps the tail of the run and the grab above out of the second rest.
    std::this_thread::sleep_for(1s);
    a = procStats(pid);
    std::this_thread::sleep_for(rest);
    b = procStats(pid);
    f.restAfterCpu = b.cpuSeconds - a.cpuSeconds;
    f.restAfterSwitches = b.switches - a.switches;
    // Taken from the last snapshot, so the high-water mark covers start-up, the run and both
    // rests.
    f.peakKiB = b.peakKiB;
    u.process->stop();
    return f;
}

// The same span for the bare window doing u235's frames by hand (bare_window --frames): what Qt
// and the X server cost for such a run at the least.
struct HandFigures {
    double cpuSeconds = 0;
    double serverCpuSeconds = 0;
    double seconds = 0;
};

// Mirrors measureCost(): the same second to settle, the same order of snapshots, the same click
// and the same span. Change one and the other must follow, or the ratio in the table no longer
// compares like with like.
HandFigures measureHandRun(WindowBench& bench) {
    auto h = bench.launch({BARE_WINDOW_EXECUTABLE, "--frames"}, kBareTitle,
                          [&](WindowId w) { return bench.buttonPainted(w); });
    std::this_thread::sleep_for(1s);
    const ProcStats server0 = procStats(bench.serverPid());
    const ProcStats run0 = procStats(h.process->pid());
    const auto t0 = Clock::now();
    bench.click(h.window, g::kCommand1);
    std::this_thread::sleep_until(t0 + kRunSpan);
    HandFigures f;
    f.seconds = secondsSince(t0);
    f.cpuSeconds = procStats(h.process->pid()).cpuSeconds - run0.cpuSeconds;
    f.serverCpuSeconds = procStats(bench.serverPid()).cpuSeconds - server0.cpuSeconds;
    h.process->stop();
    return f;
}

// A phase stays NAN unless both of its ends were seen. Each interval list matches its tick list
// index by index, so that the longest interval can be traced to its tick.
struct Timeline {
    double phase1 = NAN;
    double phase2 = NAN;
    double phase3 = NAN;
    int neutronTicksSeen = 0;
    std::vector<double> timer1Intervals;  // ms, between ticks seen one after the other
    std::vector<double> timer3Intervals;
    std::vector<int> timer1Ticks;  // the tick that ends each interval
    std::vector<int> timer3Ticks;
};

// One run timed frame by frame: each change of the window is reported by the X server as it
// happens, and a few pixels read then tell which frame it is.
Timeline measureTimeline(WindowBench& bench) {
    auto u =
        bench.launch({U235_EXECUTABLE}, kTitle, [&](WindowId w) { return bench.u235Painted(w); });
    const WindowId w = u.window;
    XClient& x = bench.x();
    // Created once the window exists, on a connection of its own, so the waiting for damage does
    // not mix with the grabs made through the bench's client.
    DamageWatch damage(bench.display(), w);
    std::this_thread::sleep_for(500ms);
    // Empties the reports left from start-up without waiting, so that the first change seen below
    // belongs to the run.
    while (damage.next(0ms)) {
    }

    std::optional<double> start, capture, burst, closing;
    std::map<int, double> neutron;
    std::map<int, double> fragment;
    const auto t0 = Clock::now();
    const auto at = [&](Clock::time_point t) {
        return std::chrono::duration<double>(t - t0).count();
    };
    // Clicks from a second thread, because click() runs a command and the first frames may arrive
    // before that command has returned.
    std::thread clicker([&] { bench.click(w, g::kCommand1); });
    const PixelRect arrow = g::kApproachArrowShaft.inner(0);
    // Past tick 120 the arrow is hidden and the row is clear up to the nucleus.
    constexpr int kClearRowEnd = 300;
    const PixelRect row = {0, g::kNeutronRow, kClearRowEnd, 1};
    const PixelRect column = lowerFragmentColumn();
    const g::Point nucleusProbe = g::inside(g::kNucleusCaptured, 90, 0.6);
    const g::Point flashProbe = g::kBackgroundProbes[0];
    // Steps through start, capture, burst and closing in that order, with one small probe per
    // change for the stage it is in. One change can move it on by one stage at most. The limit of
    // 120 s ends a run that never finishes.
    while (!closing && secondsSince(t0) < 120) {
        // Waits a second at most, so that the loop comes back to its time limit even when the
        // window stands still.
        const auto changed = damage.next(1s);
        if (!changed) {
            continue;
        }
        // Uses the moment the report arrived, so the time the grabs below take does not enter the
        // figures.
        const double t = at(*changed);
        if (!start) {
            const auto image = x.grab(w, arrow);
            if (image && inkIn(*image) > 20) {
                start = t;
            }
        } else if (!capture) {
            if (bench.pixel(w, nucleusProbe) == kRed) {
                capture = t;
            } else if (const auto image = x.grab(w, row)) {
                // How far the row may be searched depends on the arrow: until a tick of 120 or
                // later has been seen, only up to kNeutronRowEnd, so that the arrow is not taken
                // for the neutron.
                const bool arrowGone = !neutron.empty() && neutron.rbegin()->first >= 120;
                if (const auto c =
                        neutronCentre(*image, arrowGone ? kClearRowEnd : g::kNeutronRowEnd)) {
                    // Turns the centre found in pixels into the neutron's position in scene units.
                    // It moves 20 units a tick, so a position of 2396 gives 119.8 and rounds to
                    // tick 120; rounding absorbs the error of whole pixels.
                    const double left = (*c * g::kTwipsPerPixel - 367.5) / g::kTwipsPerSceneUnit;
                    const int k = static_cast<int>(std::lround(left / 20));
                    // Tick 0 is the resting place and no tick. A tick already known keeps its
                    // first time, since a later change can show the neutron in the same place.
                    if (k >= 1 && !neutron.count(k)) {
                        neutron[k] = t;
                    }
                }
            }
        } else if (!burst) {
            // The burst shows as a magenta background, so one background pixel is enough to tell
            // it.
            if (bench.pixel(w, flashProbe) == kMagenta) {
                burst = t;
            }
        } else if (const auto image = x.grab(w, column)) {
            if (const auto n = lowerFragmentTick(*image); n && !fragment.count(*n)) {
                fragment[*n] = t;
                // The 15th tick of the fragments ends the run: 15 ticks of 150 ms are the 2.25 s
                // given as the target for phase 3.
                if (*n == 15) {
                    closing = t;
                }
            }
        }
    }
    // The thread uses the window and the bench, so it must be done before the program is stopped;
    // a std::thread destroyed unjoined would end the benchmark.
    clicker.join();
    u.process->stop();

    Timeline t;
    if (start && capture) {
        t.phase1 = *capture - *start;
    }
    if (capture && burst) {
        t.phase2 = *burst - *capture;
    }
    if (burst && closing) {
        t.phase3 = *closing - *burst;
    }
    t.neutronTicksSeen = static_cast<int>(neutron.size());
    // Keeps only the distance between ticks that follow each other directly. Ticks 3, 4 and 6 seen
    // give one interval, labelled 4; the step from 4 to 6 spans two ticks and would pass for a
    // slow one. The map supplies the ticks in rising order.
    const auto intervals = [](const std::map<int, double>& seen, std::vector<double>& out,
                              std::vector<int>& ticks) {
        for (auto it = seen.begin(); it != seen.end() && std::next(it) != seen.end(); ++it) {
            const auto next = std::next(it);
            if (next->first == it->first + 1) {
                out.push_back((next->second - it->second) * 1000);
                ticks.push_back(next->first);
            }
        }
    };
    intervals(neutron, t.timer1Intervals, t.timer1Ticks);
    intervals(fragment, t.timer3Intervals, t.timer3Ticks);
    return t;
}

// The paint benchmark's median time for one frame of the scene at one device pixel per pixel.
std::map<std::string, double> paintMedians() {
    // Runs the paint benchmark as a process of its own and reads its CSV. The filter "/1/" keeps
    // the cases with argument 1, so a name cut at its first slash stays unique.
    std::map<std::string, double> out;
    std::string csv;
    Environment env;
    env.set = {{"QT_QPA_PLATFORM", "offscreen"}};
    const ExitInfo result =
        runCommand({PAINT_BENCH_EXECUTABLE, "--benchmark_format=csv", "--benchmark_filter=/1/"},
                   env, 600s, &csv);
    if (!result.exited || result.code != 0) {
        // An empty map is the sign of failure: the table then says that the benchmark did not run,
        // and the other figures are still printed.
        return out;
    }
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        // name,iterations,real_time,cpu_time,time_unit,...
        if (line.find("_median\"") == std::string::npos) {
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        std::string cell;
        // Empty cells are kept as empty strings, so the columns hold their index in rows that
        // leave some blank.
        while (std::getline(cellStream, cell, ',')) {
            cells.push_back(cell);
        }
        if (cells.size() < 5) {
            continue;
        }
        // Cuts "initialScene/1/repeats:9_median", in quotes in the CSV, down to initialScene, the
        // key that run() compares and prints.
        std::string name = cells[0];
        name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
        name = name.substr(0, name.find('/'));
        // Brings the time to milliseconds from the row's own unit, as the benchmarks do not share
        // one: 850 us becomes 0.85 ms. A unit that is neither us nor ns is taken as ms.
        const double factor = cells[4].find("us") != std::string::npos   ? 1e-3
                              : cells[4].find("ns") != std::string::npos ? 1e-6
                                                                         : 1.0;
        out[name] = std::stod(cells[3]) * factor;  // CPU time, in ms
    }
    return out;
}

std::string machine() {
    std::ifstream cpu("/proc/cpuinfo");
    std::string line;
    std::string model = "unknown CPU";
    while (std::getline(cpu, line)) {
        if (line.rfind("model name", 0) == 0) {
            // Skips the colon and the blank after it. The first entry is enough, because
            // /proc/cpuinfo repeats the model for each logical CPU.
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
}

// Takes the measurements one after another, so that none disturbs the next, then works out the
// figures and prints them. Progress goes to stderr and the table to stdout, so the output can be
// redirected as a clean table. Both counts must be at least 1, since minima and first elements are
// taken below.
int run(int rounds, int runs) {
    WindowBench bench;
    std::cerr << "start-up and memory, " << rounds << " rounds...\n";
    const StartupFigures startup = measureStartup(bench, rounds);
    // In turns, so that a machine busy with other work slows each alike.
    std::vector<CostFigures> costs;
    std::vector<HandFigures> hands;
    for (int i = 0; i < runs; ++i) {
        std::cerr << "CPU over a whole run and at rest, and the same frames by hand, run " << i + 1
                  << " of " << runs << "...\n";
        costs.push_back(measureCost(bench, 5s));
        hands.push_back(measureHandRun(bench));
    }
    std::vector<Timeline> timelines;
    for (int i = 0; i < runs; ++i) {
        std::cerr << "phases and ticks, run " << i + 1 << " of " << runs << "...\n";
        timelines.push_back(measureTimeline(bench));
    }
    std::cerr << "paint benchmark...\n";
    const auto paint = paintMedians();

    std::vector<double> p1, p2, p3, t1, t3;
    std::vector<int> t1Ticks, t3Ticks;
    // Starts at the full count and falls to the lowest of the runs, so the table shows the run
    // that missed the most ticks.
    int ticksSeen = 175;
    for (const Timeline& t : timelines) {
        p1.push_back(t.phase1);
        p2.push_back(t.phase2);
        p3.push_back(t.phase3);
        // Intervals and ticks of all runs are joined in the same order, which keeps them matched
        // by index for spread().
        t1.insert(t1.end(), t.timer1Intervals.begin(), t.timer1Intervals.end());
        t1Ticks.insert(t1Ticks.end(), t.timer1Ticks.begin(), t.timer1Ticks.end());
        t3Ticks.insert(t3Ticks.end(), t.timer3Ticks.begin(), t.timer3Ticks.end());
        t3.insert(t3.end(), t.timer3Intervals.begin(), t.timer3Intervals.end());
        ticksSeen = std::min(ticksSeen, t.neutronTicksSeen);
    }
    const auto range = [](const std::vector<double>& v) {
        return format("%.3f s (%.3f to %.3f)", median(v), *std::min_element(v.begin(), v.end()),
                      *std::max_element(v.begin(), v.end()));
    };
    // Sums up the intervals of one timer. The position of the longest one in v also picks its tick
    // from ticks. The text is built in two calls because format() takes four values.
    const auto spread = [](const std::vector<double>& v, const std::vector<int>& ticks) {
        const auto longest = std::max_element(v.begin(), v.end());
        return format("median %.2f ms, 5-95 %% %.2f to %.2f ms, sd %.2f ms", median(v),
                      quantile(v, 0.05), quantile(v, 0.95), stddev(v)) +
               format(", max %.1f ms (before tick %.0f), n %.0f", *longest,
                      static_cast<double>(ticks[static_cast<std::size_t>(longest - v.begin())]),
                      static_cast<double>(v.size()));
    };
    const double u235Start = median(startup.u235);
    const double bareStart = median(startup.bare);
    const double barePeak = median(startup.bareIdlePeakKiB);

    std::cout << "Window benchmark: " << machine() << ", Xvfb, release build\n\n";
    std::cout << "| Figure | Measured | Target |\n|---|---|---|\n";
    std::cout << "| Phase 1, Start to capture (median of " << runs << " runs) | " << range(p1)
              << " | about 2.8 s (175 ticks of 16 ms) |\n";
    std::cout << "| Phase 2, capture to burst | " << range(p2) << " | 6.00 s |\n";
    std::cout << "| Phase 3, burst to closing scene | " << range(p3) << " | 2.25 s |\n";
    std::cout << "| Timer1 tick interval (phase 1; " << ticksSeen << " of 175 ticks seen) | "
              << spread(t1, t1Ticks) << " | 16 ms |\n";
    std::cout << "| Timer3 tick interval (phase 3) | " << spread(t3, t3Ticks) << " | 150 ms |\n";
    // Collects one figure from each run into a list that median() and the range helpers accept.
    const auto each = [](const auto& list, auto figure) {
        std::vector<double> v;
        v.reserve(list.size());
        for (const auto& x : list) {
            v.push_back(figure(x));
        }
        return v;
    };
    const auto percentRange = [](const std::vector<double>& v) {
        return format("%.2f %% (%.2f to %.2f)", median(v), *std::min_element(v.begin(), v.end()),
                      *std::max_element(v.begin(), v.end()));
    };
    // CPU time as a share of one core: 48 ms over 12 s are 0.4 %. The target of 0.5 % thus allows
    // 60 ms for a run.
    const std::vector<double> runPercent =
        each(costs, [](const CostFigures& c) { return 100 * c.runCpuSeconds / c.runSeconds; });
    const std::vector<double> handPercent =
        each(hands, [](const HandFigures& h) { return 100 * h.cpuSeconds / h.seconds; });
    // Only the figures at rest are taken from this first run; the other costs are medians over the
    // runs.
    const CostFigures& cost = costs.front();
    const double span = std::chrono::duration<double>(kRunSpan).count();
    std::cout << "| CPU over one whole run, Start + " << span << " s (median of " << runs
              << " runs, range) | " << percentRange(runPercent) << " of one core, "
              << format("%.0f ms",
                        1000 * median(each(costs,
                                           [](const CostFigures& c) { return c.runCpuSeconds; })))
              << format("; X server %.2f %%", median(each(costs,
                                                          [](const CostFigures& c) {
                                                              return 100 * c.serverCpuSeconds /
                                                                     c.runSeconds;
                                                          })))
              << " | at most 0.5 % |\n";
    std::cout << "| The same frames by hand (bare_window --frames), in turns with it | "
              << percentRange(handPercent) << ", "
              << format(
                     "%.0f ms",
                     1000 * median(each(hands, [](const HandFigures& h) { return h.cpuSeconds; })))
              << format("; X server %.2f %%: u235 is %.2fx",
                        median(each(hands,
                                    [](const HandFigures& h) {
                                        return 100 * h.serverCpuSeconds / h.seconds;
                                    })),
                        median(runPercent) / median(handPercent))
              << " | - |\n";
    // Divides by 176 because the click on Start repaints as well as the 175 ticks: 88 ms would be
    // 0.5 ms a tick.
    std::cout
        << "| CPU of phase 1 (Start and 175 ticks, each repainting what it changed) | "
        << format(
               "%.0f ms, %.2f ms a tick",
               1000 * median(each(costs, [](const CostFigures& c) { return c.phase1CpuSeconds; })),
               1000 * median(each(costs, [](const CostFigures& c) { return c.phase1CpuSeconds; })) /
                   176)
        << " | - |\n";
    std::cout << "| CPU at rest, " << cost.restSeconds << " s before Start and after the run | "
              << format("%.1f ms and %.1f ms; ", 1000 * cost.restBeforeCpu,
                        1000 * cost.restAfterCpu)
              << cost.restBeforeSwitches << " and " << cost.restAfterSwitches
              << " wake-ups | nothing runs |\n";
    // Start-up times on a shared machine scatter by a few milliseconds either way: the best of
    // the rounds is shown beside the median.
    const double u235Best = *std::min_element(startup.u235.begin(), startup.u235.end());
    const double bareBest = *std::min_element(startup.bare.begin(), startup.bare.end());
    std::cout << "| Start-up to the first painted frame (" << startup.u235.size() << " rounds) | "
              << format("median %.0f ms, bare window %.0f ms: %.2fx; ", 1000 * u235Start,
                        1000 * bareStart, u235Start / bareStart)
              << format("best %.0f ms and %.0f ms: %.2fx", 1000 * u235Best, 1000 * bareBest,
                        u235Best / bareBest)
              << " | at most 1.15x |\n";
    // The peak after a whole run is set against the bare window's peak at idle, each as a median.
    const double peakKiB =
        median(each(costs, [](const CostFigures& c) { return static_cast<double>(c.peakKiB); }));
    std::cout << "| Peak memory (VmHWM; u235 after a whole run) | "
              << format("%.1f MiB, bare window %.1f MiB: %.2fx", peakKiB / 1024.0,
                        barePeak / 1024.0, peakKiB / barePeak)
              << " | at most 1.1x |\n";
    if (paint.empty()) {
        std::cout << "| Paint time of one frame | paint_bench did not run | - |\n";
    }
    // The map lists the benchmarks by name. The two that time a single tick are also scaled to a
    // whole phase: 0.02 ms a tick make 3.5 ms over 175.
    for (const auto& [name, ms] : paint) {
        if (name == "sessionTick") {
            std::cout << "| The core's work for one tick of phase 1: handler, drawing steps, "
                         "damage (median CPU time) | "
                      << format("%.4f ms, %.1f ms over 175 ticks", ms, 175 * ms) << " | - |\n";
        } else if (name == "phaseOneFrame") {
            std::cout << "| One tick of phase 1 painted: the core's work and the areas it names "
                         "repainted into a bitmap (median CPU time) | "
                      << format("%.4f ms, %.1f ms over 175 ticks", ms, 175 * ms) << " | - |\n";
        } else {
            std::cout << "| Paint time of one frame, " << name << " (median CPU time) | "
                      << format("%.3f ms", ms) << " | - |\n";
        }
    }
    return 0;
}

}  // namespace
}  // namespace u235

int main(int argc, char** argv) {
    int rounds = 11;
    int runs = 3;
    // Reads the arguments in pairs of option and value. A last word without a partner is not
    // looked at, and a pair with an unknown name is passed over.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rounds") {
            rounds = std::stoi(argv[i + 1]);
        } else if (option == "--runs") {
            runs = std::stoi(argv[i + 1]);
        }
    }
    // Zero would leave the lists empty from which run() takes minima and a first element.
    if (rounds < 1 || runs < 1) {
        std::cerr << "usage: window_bench [--rounds N] [--runs N], N at least 1\n";
        return 2;
    }
    // Whatever a measurement throws, such as a window that was not painted within 60 s, ends here
    // as a message and exit code 1; a wrong count gives 2.
    try {
        return u235::run(rounds, runs);
    } catch (const std::exception& e) {
        std::cerr << "window_bench: " << e.what() << "\n";
        return 1;
    }
}

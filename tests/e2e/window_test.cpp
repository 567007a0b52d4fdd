// The real program in a real window: each test starts an X server of its own, drives u235 with
// X input as a pupil would (clicks on the buttons, Tab, Space, Enter) and reads the window's
// pixels. States are awaited by polling with generous time-outs, never by sleeping a fixed time,
// so a slow or busy machine makes the tests slower, not red.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "language/language.h"
#include "tests/e2e/harness/program_window.h"
#include "tests/e2e/harness/scene_checks.h"
#include "tests/e2e/harness/scene_geometry.h"

namespace u235 {
namespace {

namespace g = geometry;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using SceneFn = std::string (*)(const Image&);

constexpr const char* kTitle = "Die Grundlagen des Zerfalls";
// Generous on purpose: a sanitizer build on a busy machine may be several times slower.
constexpr auto kStateTimeout = 60s;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Where two snapshots differ, if they do.
std::string difference(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return "the sizes differ";
    }
    int count = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.at(x, y) != b.at(x, y) && count++ == 0) {
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ, the first at " + first;
}

int centreX(const g::Box& b) {
    return static_cast<int>(b.x + b.w / 2);
}
int centreY(const g::Box& b) {
    return static_cast<int>(b.y + b.h / 2);
}

// Waits for the program's end: it must leave by itself, with `status`. `what` names what should
// have ended it.
::testing::AssertionResult endsWithStatus(Process& program, int status, const std::string& what) {
    const auto exit = program.waitFor(kStateTimeout);
    if (!exit) {
        return ::testing::AssertionFailure() << what << " did not end the program";
    }
    if (!exit->exited) {
        return ::testing::AssertionFailure()
               << what << ": the program was ended by signal " << exit->code;
    }
    if (exit->code != status) {
        return ::testing::AssertionFailure()
               << what << ": the program ended with status " << exit->code << ", not " << status;
    }
    return ::testing::AssertionSuccess();
}

// One pixel that tells whether the compound nucleus (pure red) is shown; dark red before.
const g::Point kNucleusProbe = g::inside(g::kNucleusCaptured, 90, 0.6);
// One pixel of background away from everything: magenta during the flash.
const g::Point kFlashProbe = g::kBackgroundProbes[0];

class U235Window : public ::testing::Test {
protected:
    void SetUp() override {
        m_app = std::make_unique<ProgramWindow>(std::vector<std::string>{U235_EXECUTABLE}, kTitle);
    }

    void TearDown() override {
        if (HasFailure() && m_app) {
            keepForLooking();
        }
        m_app.reset();
    }

    ProgramWindow& app() { return *m_app; }

    void clickStart() { app().click(centreX(g::kCommand1), centreY(g::kCommand1)); }
    void clickEnde() { app().click(centreX(g::kCommand2), centreY(g::kCommand2)); }
    /// Waits for the program to leave by itself with status 0, after `what`.
    ::testing::AssertionResult endsWithStatusZero(const std::string& what) {
        return endsWithStatus(app().process(), 0, what);
    }

    /// Waits until the window shows the scene; the snapshot that showed it is in *shown.
    ::testing::AssertionResult shows(SceneFn scene, const char* name, Image* shown = nullptr,
                                     std::chrono::milliseconds timeout = kStateTimeout) {
        const auto image =
            app().waitFor([scene](const Image& i) { return scene(i).empty(); }, timeout);
        if (!image) {
            if (app().process().poll()) {
                return ::testing::AssertionFailure() << name << ": the program ended:\n"
                                                     << app().output();
            }
            return ::testing::AssertionFailure() << name << " not shown within " << timeout.count()
                                                 << " ms: " << scene(app().lastSnapshot());
        }
        if (shown) {
            *shown = *image;
        }
        return ::testing::AssertionSuccess();
    }

    Image row() { return app().grab({0, g::kNeutronRow, g::kNeutronRowEnd, 1}); }
    Rgb pixel(g::Point p) {
        const Image image = app().grab({static_cast<int>(p.x), static_cast<int>(p.y), 1, 1});
        return image.empty() ? Rgb{-1, -1, -1} : image.at(0, 0);
    }

    /// Polls the neutron's row until the neutron's centre lies beyond x; returns that centre.
    ::testing::AssertionResult neutronBeyond(double x, double* centre) {
        const auto deadline = Clock::now() + kStateTimeout;
        while (Clock::now() < deadline) {
            if (const auto c = neutronCentre(row()); c && *c > x) {
                *centre = *c;
                return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(1ms);
        }
        return ::testing::AssertionFailure() << "the neutron never passed x " << x;
    }

    /// Polls until the neutron stands left of x: a new run has put it back.
    ::testing::AssertionResult neutronBack(double x) {
        const auto deadline = Clock::now() + kStateTimeout;
        while (Clock::now() < deadline) {
            if (const auto c = neutronCentre(row()); c && *c < x) {
                return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(1ms);
        }
        return ::testing::AssertionFailure() << "the neutron did not come back left of x " << x;
    }

    /// Polls until the flash is seen, fast enough for its 150 ms, and returns the first whole
    /// snapshot taken then, and when the flash was seen.
    ::testing::AssertionResult flash(Image* shown, Clock::time_point* seen = nullptr) {
        const auto deadline = Clock::now() + kStateTimeout;
        while (Clock::now() < deadline) {
            if (pixel(kFlashProbe) == kMagenta) {
                if (seen) {
                    *seen = Clock::now();
                }
                *shown = app().snapshot();
                return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(1ms);
        }
        return ::testing::AssertionFailure() << "no magenta flash";
    }

    /// The capture, timed: lastBefore is when the nucleus was last seen dark red.
    ::testing::AssertionResult capture(Clock::time_point* lastBefore) {
        const auto deadline = Clock::now() + kStateTimeout;
        while (Clock::now() < deadline) {
            const auto asked = Clock::now();
            const Rgb c = pixel(kNucleusProbe);
            if (c == kRed) {
                return shows(capturedScene, "the capture");
            }
            if (c == kMagenta) {
                return ::testing::AssertionFailure() << "a flash before the capture";
            }
            *lastBefore = asked;
            std::this_thread::sleep_for(1ms);
        }
        return ::testing::AssertionFailure() << "no capture";
    }

    void keepForLooking() {
        const std::string dir = E2E_ARTIFACT_DIR;
        std::filesystem::create_directories(dir);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& ch : name) {
            ch = (ch == '/') ? '_' : ch;
        }
        if (!app().lastSnapshot().empty()) {
            app().lastSnapshot().savePpm(dir + "/" + name + ".last.ppm");
        }
        const Image now = app().snapshot();
        if (!now.empty()) {
            now.savePpm(dir + "/" + name + ".now.ppm");
        }
        std::cerr << "snapshots kept in " << dir << "; the program said:\n"
                  << app().output() << "\n";
    }

private:
    std::unique_ptr<ProgramWindow> m_app;
};

// Started with --ruhig, the real window never flashes: through the whole burst the background
// stays light (WCAG's relative luminance above 0.8), while the burst picture and the flight that
// follows are shown as ever.
TEST(CalmWindow, WithRuhigTheBurstNeverFlashes) {
    ProgramWindow app({U235_EXECUTABLE, "--ruhig"}, kTitle);
    app.click(centreX(g::kCommand1), centreY(g::kCommand1));
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    bool tinted = false;
    double darkest = 1.0;
    // A run takes 11.05 s; until then the probe alone is polled, fast enough for the burst's
    // 150 ms.
    const auto clicked = Clock::now();
    const auto deadline = clicked + kStateTimeout;
    while (Clock::now() < deadline) {
        const Image probe =
            app.grab({static_cast<int>(kFlashProbe.x), static_cast<int>(kFlashProbe.y), 1, 1});
        ASSERT_FALSE(probe.empty()) << app.output();
        const Rgb c = probe.at(0, 0);
        darkest =
            std::min(darkest, 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b));
        tinted = tinted || c != Rgb{255, 255, 255};
        if (Clock::now() - clicked > 11s && closingScene(app.snapshot()).empty()) {
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(closingScene(app.snapshot()).empty()) << "the run came to its end";
    EXPECT_GE(darkest, 0.80);
    EXPECT_TRUE(tinted) << "the burst tints the background";
}

TEST_F(U235Window, OpensAtItsDesignedSizeWithTheInitialScene) {
    EXPECT_EQ(app().x().title(app().window()), kTitle);
    const auto geometry = app().x().geometry(app().window());
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, g::kClientWidth);
    EXPECT_EQ(geometry->height, g::kClientHeight);
    ASSERT_TRUE(shows(initialScene, "the initial scene"));
    // No timer runs before the first Start: the picture stays exactly the same.
    const Image first = app().snapshot();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(difference(app().snapshot(), first), "");
}

// Watches one pixel for the burst's flash, which lasts one tick of 150 ms, from a thread and an X
// connection of its own: the whole snapshots the test compares meanwhile may take longer than
// the flash on a busy machine, and must not hide it. Keeps when it saw the flash and the whole
// window asked for at once after.
class FlashWatch {
public:
    FlashWatch(const std::string& display, WindowId window, g::Point probe)
        : m_x(display),
          m_window(window),
          m_probe{static_cast<int>(probe.x), static_cast<int>(probe.y), 1, 1},
          m_thread([this](const std::stop_token& stop) { watch(stop); }) {}

    bool seen() const { return m_seen.load(); }
    /// Once seen: when, and the window then; waits for the snapshot to arrive.
    std::pair<Clock::time_point, Image> shown() {
        while (!m_shown.load()) {
            std::this_thread::sleep_for(1ms);
        }
        const std::lock_guard lock(m_mutex);
        return {m_at, m_window_then};
    }

private:
    void watch(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            const auto asked = Clock::now();
            const auto pixel = m_x.grab(m_window, m_probe);
            if (pixel && !pixel->empty() && pixel->at(0, 0) == kMagenta) {
                m_seen = true;
                Image whole = m_x.grab(m_window).value_or(Image{});
                {
                    const std::lock_guard lock(m_mutex);
                    m_at = asked;
                    m_window_then = std::move(whole);
                }
                m_shown = true;
                return;
            }
            std::this_thread::sleep_for(1ms);
        }
    }

    XClient m_x;
    WindowId m_window;
    PixelRect m_probe;
    std::atomic<bool> m_seen = false;
    std::atomic<bool> m_shown = false;
    std::mutex m_mutex;
    Clock::time_point m_at;
    Image m_window_then;
    std::jthread m_thread;  // last: stopped and joined before the rest goes
};

TEST_F(U235Window, PlaysAWholeRunAndEndeEndsTheProgram) {
    Image before;
    ASSERT_TRUE(shows(initialScene, "the initial scene", &before));
    clickStart();
    Image started;
    ASSERT_TRUE(shows(startedScene, "the started run", &started));
    // The button now reads "Nochmal", a longer word than "Start".
    EXPECT_GT(captionWidth(started, g::kCommand1), captionWidth(before, g::kCommand1) * 5 / 4);

    // Phase 1: the neutron glides rightwards, 20 scene units a tick, along its row.
    struct Sample {
        Clock::time_point at;
        double centre;
    };
    std::vector<Sample> samples;
    Clock::time_point lastDarkRed = Clock::now();
    const auto deadline = Clock::now() + kStateTimeout;
    while (Clock::now() < deadline) {
        const auto asked = Clock::now();
        if (pixel(kNucleusProbe) == kRed) {
            break;
        }
        lastDarkRed = asked;
        if (const auto c = neutronCentre(row())) {
            if (samples.empty() || *c != samples.back().centre) {
                samples.push_back({asked, *c});
            }
        }
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_GE(samples.size(), 5u) << "too few places of the neutron seen";
    for (std::size_t i = 1; i < samples.size(); ++i) {
        EXPECT_GT(samples[i].centre, samples[i - 1].centre) << "the neutron went back";
    }
    // Left = 20 n scene units: every centre seen lies on that lattice, up to the last step.
    double worst = 0;
    double worstCentre = 0;
    for (const Sample& s : samples) {
        const double left = (s.centre * g::kTwipsPerPixel - 367.5) / g::kTwipsPerSceneUnit;
        const double off = std::abs(left / 20.0 - std::round(left / 20.0));
        if (off > worst) {
            worst = off;
            worstCentre = s.centre;
        }
        EXPECT_LE(left, 3480 + 10) << "the neutron went beyond its last step";
    }
    EXPECT_LT(worst, 0.3) << "a neutron centre at " << worstCentre << " lies off the 20-unit steps";
    std::cout << samples.size() << " places of the neutron seen, at most " << worst
              << " of a step off the lattice\n";

    // The capture: a pure red, larger nucleus, "236" in large type, the phase-2 text.
    Image captured;
    ASSERT_TRUE(shows(capturedScene, "the capture", &captured));

    // Phase 2 holds that picture unchanged until the burst: whole snapshots are compared while
    // the watch looks out for the flash.
    int held = 0;
    FlashWatch flash(app().display(), app().window(), kFlashProbe);
    while (!flash.seen() && Clock::now() < deadline + kStateTimeout) {
        const Image now = app().snapshot();
        const std::string changed = difference(now, captured);
        if (!changed.empty()) {
            // The burst itself, or what follows it: the watch has seen the flash by the time
            // its next look is due, unless it came and went unseen.
            const auto asked = Clock::now();
            while (!flash.seen() && Clock::now() < asked + 500ms) {
                std::this_thread::sleep_for(1ms);
            }
            if (flash.seen()) {
                break;
            }
            ASSERT_NE(flightScene(now), "") << "the flash came and went unseen";
            FAIL() << "the window changed during the hold: " << changed;
        }
        ++held;
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(flash.seen()) << "no burst";
    const auto [burstSeen, burst] = flash.shown();
    EXPECT_GE(held, 2);
    // Four ticks of 1200 ms only count; the fifth bursts, 6 s after the capture. Slowness can only
    // make it later; the half second spares the timer's own rounding.
    EXPECT_GE(seconds(burstSeen - lastDarkRed), 5 * 1.2 - 0.5) << "the burst came too early";

    // The burst: magenta all round, the picture where the nucleus was.
    if (burst.at(static_cast<int>(kFlashProbe.x), static_cast<int>(kFlashProbe.y)) == kMagenta) {
        EXPECT_EQ(burstScene(burst), "");
    } else {
        ADD_FAILURE() << "the flash was over before a whole snapshot could be taken";
    }

    // Phase 3: the fragments fly out from under the picture, one step a tick.
    std::vector<int> ticks;
    Image closing;
    while (Clock::now() < burstSeen + kStateTimeout) {
        const Image now = app().snapshot();
        if (closingScene(now).empty()) {
            closing = now;
            break;
        }
        if (flightScene(now).empty()) {
            if (const auto n = lowerFragmentTick(crop(now, lowerFragmentColumn()));
                n && (ticks.empty() || *n != ticks.back())) {
                ticks.push_back(*n);
            }
        }
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(closing.empty()) << "no closing scene: " << closingScene(app().snapshot());
    ASSERT_GE(ticks.size(), 2u) << "the flight was not seen";
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GT(ticks[i], ticks[i - 1]);
    }
    EXPECT_LT(ticks.back(), 15);

    // The closing scene rests: nothing runs any more.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(difference(app().snapshot(), closing), "") << "the closing scene changed";

    clickEnde();
    EXPECT_TRUE(endsWithStatusZero("Ende"));
}

TEST_F(U235Window, EndeDoesNothingBeforeTheFirstStartAndEndsAnyPhaseAfter) {
    ASSERT_TRUE(shows(initialScene, "the initial scene"));
    clickEnde();
    clickStart();
    // Events are handled in order: had the first click ended the program, there were no run.
    ASSERT_TRUE(shows(startedScene, "the started run"));
    EXPECT_FALSE(app().process().poll());
    clickEnde();
    EXPECT_TRUE(endsWithStatusZero("Ende"));
}

// "Nochmal" in every state of the animation starts a new run at once.
enum class State { Idle, Phase1, Phase2, Phase3, Rest };

void PrintTo(State state, std::ostream* os) {
    switch (state) {
        case State::Idle:
            *os << "Idle";
            return;
        case State::Phase1:
            *os << "Phase1";
            return;
        case State::Phase2:
            *os << "Phase2";
            return;
        case State::Phase3:
            *os << "Phase3";
            return;
        case State::Rest:
            *os << "Rest";
            return;
    }
}

class Restart : public U235Window, public ::testing::WithParamInterface<State> {};

TEST_P(Restart, NochmalStartsANewRunAtOnce) {
    ASSERT_TRUE(shows(initialScene, "the initial scene"));
    clickStart();
    ASSERT_TRUE(shows(startedScene, "the started run"));

    switch (GetParam()) {
        case State::Idle:
            // The button reads "Start" until the first Start; a Start from Idle plays the whole
            // run of PlaysAWholeRunAndEndeEndsTheProgram.
            FAIL() << "not a state to start again in";
        case State::Phase1: {
            double centre = 0;
            ASSERT_TRUE(neutronBeyond(100, &centre));
            clickStart();
            // The first tick of the new run puts the neutron back at the left edge.
            ASSERT_TRUE(neutronBack(centre - 20));
            ASSERT_TRUE(shows(startedScene, "the new run"));
            ASSERT_TRUE(shows(capturedScene, "the capture of the new run"));
            break;
        }
        case State::Phase2: {
            ASSERT_TRUE(shows(capturedScene, "the capture"));
            clickStart();
            ASSERT_TRUE(shows(startedScene, "the new run"));
            // The old run's pause is gone: the new run holds its own five ticks.
            Clock::time_point lastDarkRed;
            ASSERT_TRUE(capture(&lastDarkRed));
            Image burst;
            Clock::time_point seen;
            ASSERT_TRUE(flash(&burst, &seen));
            EXPECT_GE(seconds(seen - lastDarkRed), 5 * 1.2 - 0.5)
                << "the burst of the old run came";
            break;
        }
        case State::Phase3: {
            Image burst;
            ASSERT_TRUE(flash(&burst));
            const auto inFlight = app().waitFor(
                [](const Image& i) {
                    const auto n = lowerFragmentTick(crop(i, lowerFragmentColumn()));
                    return flightScene(i).empty() && n && *n >= 6;
                },
                kStateTimeout);
            ASSERT_TRUE(inFlight) << "the flight was not seen: "
                                  << flightScene(app().lastSnapshot());
            clickStart();
            ASSERT_TRUE(shows(startedScene, "the new run"));
            // No further step of the old flight, and no closing scene, until the new capture.
            const auto deadline = Clock::now() + kStateTimeout;
            while (Clock::now() < deadline && pixel(kNucleusProbe) != kRed) {
                const Image now = app().snapshot();
                if (pixel(kNucleusProbe) == kRed) {
                    break;
                }
                ASSERT_FALSE(lowerFragmentTick(crop(now, lowerFragmentColumn())))
                    << "the old flight went on";
                ASSERT_NE(closingScene(now), "") << "the old run closed";
                std::this_thread::sleep_for(50ms);
            }
            ASSERT_TRUE(shows(capturedScene, "the capture of the new run"));
            break;
        }
        case State::Rest: {
            ASSERT_TRUE(shows(closingScene, "the closing scene"));
            clickStart();
            ASSERT_TRUE(shows(startedScene, "the new run"));
            ASSERT_TRUE(shows(capturedScene, "the capture of the new run"));
            Image burst;
            ASSERT_TRUE(flash(&burst));
            ASSERT_TRUE(shows(closingScene, "the closing scene of the new run"));
            break;
        }
    }
    EXPECT_FALSE(app().process().poll()) << "the program ended";
}

INSTANTIATE_TEST_SUITE_P(InEachState, Restart,
                         ::testing::Values(State::Phase1, State::Phase2, State::Phase3,
                                           State::Rest),
                         ::testing::PrintToStringParamName());

// The teacher's keys in a real window: P holds the neutron where it is and shows the status line,
// the right arrow moves it on by one tick (20 scene units), P again lets the run go on to its end,
// and the status line goes.
TEST_F(U235Window, TheTeachersKeysPauseStepAndResumeTheRun) {
    ASSERT_TRUE(shows(initialScene, "the initial scene"));
    app().focus();
    app().keys({"space"});
    double centre = 0;
    ASSERT_TRUE(neutronBeyond(100, &centre));
    app().keys({"p"});
    const auto statusShown = [](const Image& i) {
        return SceneChecks(i).ink(g::kStatusLine.inner(0), "the status line", 100).ok();
    };
    ASSERT_TRUE(app().waitFor(statusShown, kStateTimeout)) << "no status line while paused";

    const std::optional<double> held = neutronCentre(row());
    ASSERT_TRUE(held);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(neutronCentre(row()), held) << "the neutron moved while paused";

    app().keys({"Right"});
    const double tick = g::px(g::unitsToTwips(20));
    const auto stepped = app().waitFor(
        [&](const Image&) {
            const auto c = neutronCentre(row());
            return c && *c != *held;
        },
        kStateTimeout);
    ASSERT_TRUE(stepped) << "the right arrow did not move the neutron";
    const std::optional<double> after = neutronCentre(row());
    ASSERT_TRUE(after);
    EXPECT_NEAR(*after - *held, tick, 0.75) << "one step is one tick";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(neutronCentre(row()), after) << "a step leaves the run paused";

    app().keys({"p"});
    ASSERT_TRUE(shows(closingScene, "the closing scene after the resume"));
    EXPECT_TRUE(SceneChecks(app().snapshot()).noInk(g::kStatusLine.inner(0), "status").ok())
        << "the status line stayed after the resume";
}

// The keyboard: the focus starts on Start, Tab moves it between the enabled buttons, Space and
// Enter press the focused one.
class Keyboard : public U235Window, public ::testing::WithParamInterface<const char*> {};

TEST_P(Keyboard, DrivesTheButtonsWithTabSpaceAndEnter) {
    ASSERT_TRUE(shows(initialScene, "the initial scene"));
    app().focus();
    // "Ende" is disabled and takes no focus: Tab leaves it on Start.
    app().keys({"Tab", "space"});
    ASSERT_TRUE(shows(startedScene, "the run started with Space"));

    double centre = 0;
    ASSERT_TRUE(neutronBeyond(100, &centre));
    app().keys({"Return"});
    ASSERT_TRUE(neutronBack(centre - 20)) << "Enter did not press Nochmal";

    ASSERT_TRUE(neutronBeyond(100, &centre));
    app().keys({"Tab", "Tab", "space"});
    ASSERT_TRUE(neutronBack(centre - 20)) << "Tab did not come round to Nochmal";

    app().keys({"Tab", GetParam()});
    EXPECT_TRUE(endsWithStatusZero(std::string(GetParam()) + " on Ende"));
}

INSTANTIATE_TEST_SUITE_P(EndeBy, Keyboard, ::testing::Values("space", "Return"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Closing the window (what a window manager's close control sends) ends the program.
class Close : public U235Window, public ::testing::WithParamInterface<State> {};

TEST_P(Close, ClosingTheWindowEndsTheProgramWithStatusZero) {
    ASSERT_TRUE(shows(initialScene, "the initial scene"));
    if (GetParam() == State::Phase2) {
        clickStart();
        ASSERT_TRUE(shows(capturedScene, "the capture"));
    }
    ASSERT_TRUE(app().x().requestClose(app().window()));
    EXPECT_TRUE(endsWithStatusZero("closing the window"));
}

INSTANTIATE_TEST_SUITE_P(InState, Close, ::testing::Values(State::Idle, State::Phase2),
                         ::testing::PrintToStringParamName());

TEST_F(U235Window, StaysResponsiveThroughAClickStorm) {
    ASSERT_TRUE(shows(initialScene, "the initial scene"));
    // 100 presses of Start/"Nochmal" in about two seconds: mouse clicks, and every fifth one
    // from the keyboard after two Tabs, which take the focus to "Ende" and back again.
    std::vector<std::string> storm{"mousemove", "--window", std::to_string(app().window()),
                                   std::to_string(centreX(g::kCommand1)),
                                   std::to_string(centreY(g::kCommand1))};
    for (int press = 1; press <= 100; ++press) {
        if (press % 5 == 0) {
            storm.insert(storm.end(), {"key", "--delay", "4", "Tab", "Tab", "space"});
        } else {
            storm.insert(storm.end(), {"click", "--delay", "1", "1"});
        }
        storm.insert(storm.end(), {"sleep", "0.012"});
    }
    app().focus();
    const auto stormStart = Clock::now();
    app().xdotool(storm);
    std::cout << "storm of 100 presses took " << seconds(Clock::now() - stormStart) << " s\n";

    ASSERT_TRUE(shows(startedScene, "the run after the storm"));
    // Left alone, it plays the whole run to the correct closing scene.
    ASSERT_TRUE(shows(capturedScene, "the capture"));
    ASSERT_TRUE(shows(closingScene, "the closing scene"));
    clickEnde();
    EXPECT_TRUE(endsWithStatusZero("Ende"));
}

// The fatal run-time error, raised on purpose by a build that lacks the arrow's Line2: the
// Start handler fails when it shows that line.
TEST(FatalError, OnTheOffscreenPlatformItIsReportedOnStderrAndEndsWithStatusOne) {
    TempDir dir;
    Environment env;
    env.set["QT_QPA_PLATFORM"] = "offscreen";
    env.set["XDG_RUNTIME_DIR"] = dir.path();
    env.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    Process program({U235_FAULT_EXECUTABLE}, env, dir.path() + "/output.txt");
    EXPECT_TRUE(endsWithStatus(program, 1, "the fatal error"));
    const std::string output = readFile(dir.path() + "/output.txt");
    EXPECT_NE(output.find("u235: Laufzeitfehler"), std::string::npos) << output;
    EXPECT_NE(output.find("Line2"), std::string::npos) << output;
}

TEST(FatalError, OnADesktopItShowsTheReportAndEndsWithStatusOneAfterOk) {
    ProgramWindow app({U235_FAULT_EXECUTABLE}, kTitle);
    app.click(centreX(g::kCommand1), centreY(g::kCommand1));
    const auto box = app.waitForWindow("Laufzeitfehler", kStateTimeout);
    ASSERT_TRUE(box) << "no report\n" << app.output();
    // The report is on stderr before anyone answers the box, and the box waits for the answer.
    EXPECT_NE(app.output().find("Line2"), std::string::npos) << app.output();
    EXPECT_FALSE(app.process().poll());
    app.xdotool({"windowfocus", "--sync", std::to_string(*box)});
    app.keys({"Return"});
    EXPECT_TRUE(endsWithStatus(app.process(), 1, "OK on the report"));
}

// The window speaks the first of the desktop's languages that it has, German when it has none of
// them; --lang chooses over the desktop, and a region may follow the language's code in either.
// ProgramWindow finds the window by the title it expects, its catalogue's.
struct LanguageCase {
    const char* name;
    const char* desktop;  // LANGUAGE, as the desktop sets it; none when empty
    std::vector<std::string> options;
    const char* language;          // the code of the language the window opens in
    const char* lang = "C.UTF-8";  // LANG
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

// The window's title in that language.
std::string titleIn(Language language) {
    return std::string(shownText(language, kTitle));
}

constexpr const char* kEnglishTitle = "The Basics of Nuclear Fission";

class WindowLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(WindowLanguage, OpensInTheLanguageChosen) {
    std::vector<std::string> command{U235_EXECUTABLE};
    command.insert(command.end(), GetParam().options.begin(), GetParam().options.end());
    Environment env;
    env.unset = {"LC_ALL", "LC_MESSAGES"};
    if (*GetParam().desktop) {
        env.set["LANGUAGE"] = GetParam().desktop;
    } else {
        env.unset.emplace_back("LANGUAGE");
    }
    env.set["LANG"] = GetParam().lang;
    const std::string title = titleIn(Language::named(GetParam().language).value());
    ProgramWindow app(command, title, env);
    EXPECT_EQ(app.x().title(app.window()), title);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowLanguage,
    ::testing::Values(LanguageCase{"EnglishDesktop", "en_GB", {}, "en"},
                      LanguageCase{"FirstLanguageItHas", "fr_FR:en_US:de_DE", {}, "en"},
                      LanguageCase{"NoneItHas", "fr_FR:it", {}, "de"},
                      LanguageCase{"OptionOverEnglish", "en_GB", {"--lang", "de"}, "de"},
                      LanguageCase{"OptionOverGerman", "de_DE", {"--lang=en"}, "en"},
                      LanguageCase{"DesktopWithRegion", "pt_BR:uk_UA", {}, "uk"},
                      LanguageCase{"OptionWithRegion", "de_DE", {"--lang", "tr-TR"}, "tr"},
                      LanguageCase{"LangAlone", "", {}, "pl", "pl_PL.UTF-8"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(U235Window, LTurnsTheWindowsLanguageWhileTheRunGoesOn) {
    ASSERT_TRUE(shows(initialScene, "the initial scene"));
    app().focus();
    app().keys({"space"});
    ASSERT_TRUE(shows(startedScene, "the started run"));
    const auto titleBecomes = [this](const std::string& title) {
        const auto deadline = Clock::now() + kStateTimeout;
        while (app().x().title(app().window()) != title && Clock::now() < deadline) {
            std::this_thread::sleep_for(25ms);
        }
        return app().x().title(app().window());
    };
    app().keys({"l"});
    EXPECT_EQ(titleBecomes(kEnglishTitle), kEnglishTitle);
    ASSERT_TRUE(shows(capturedScene, "the capture after the turn"));
    // Through every further language, and back to German after the last.
    const std::vector<Language> all = Language::all();
    for (std::size_t i = 2; i <= all.size(); ++i) {
        app().keys({"l"});
        const std::string title = titleIn(all[i % all.size()]);
        EXPECT_EQ(titleBecomes(title), title) << all[i % all.size()].code();
    }
    EXPECT_EQ(titleBecomes(kTitle), kTitle);
    // Shift+L turns back: from German to the last language, and L on to German again.
    app().keys({"shift+l"});
    const std::string last = titleIn(all.back());
    EXPECT_EQ(titleBecomes(last), last);
    app().keys({"l"});
    EXPECT_EQ(titleBecomes(kTitle), kTitle);
    ASSERT_TRUE(shows(closingScene, "the closing scene after the turns"));
}

// Started in German with --second, the real window's T turns its title to the second language
// and back, with G and Escape (the glossary) between, as a teacher's keyboard sends them.
TEST(WindowSecondLanguage, TTurnsTheTitleToTheSecondLanguageAndBack) {
    Environment env;
    env.set["LANGUAGE"] = "de";
    ProgramWindow app({U235_EXECUTABLE, "--second", "uk-UA"}, kTitle, env);
    app.focus();
    const auto titleBecomes = [&app](const std::string& title) {
        const auto deadline = Clock::now() + kStateTimeout;
        while (app.x().title(app.window()) != title && Clock::now() < deadline) {
            std::this_thread::sleep_for(25ms);
        }
        return app.x().title(app.window());
    };
    const std::string ukrainian = titleIn(Language::named("uk").value());
    for (const std::string& title : {ukrainian, std::string(kTitle)}) {
        app.keys({"g"});
        app.keys({"Escape"});
        app.keys({"t"});
        EXPECT_EQ(titleBecomes(title), title);
    }
}

// What the program says without opening a window: its help in the language chosen, naming every
// language there is, and a language no catalogue holds, named in one line with status 2.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> options;
    int status;
    std::vector<std::string> says;  // parts of the output, in order
    friend void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, AnswersWithoutAWindow) {
    TempDir dir;
    Environment env;
    env.set["LANGUAGE"] = "de";
    env.set["XDG_RUNTIME_DIR"] = dir.path();
    std::vector<std::string> command{U235_EXECUTABLE};
    command.insert(command.end(), GetParam().options.begin(), GetParam().options.end());
    Process program(command, env, dir.path() + "/output.txt");
    EXPECT_TRUE(endsWithStatus(program, GetParam().status, GetParam().name));
    const std::string output = readFile(dir.path() + "/output.txt");
    std::size_t at = 0;
    for (const std::string& part : GetParam().says) {
        at = output.find(part, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in:\n" << output;
    }
}

// Every language's code, as the program names them: "de, en, …".
std::string everyCode() {
    std::string codes;
    for (const Language language : Language::all()) {
        codes += (codes.empty() ? "" : ", ") + std::string(language.code());
    }
    return codes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandLineCase{"UnknownLanguage",
                        {"--lang", "xx"},
                        2,
                        {"u235: Sprache xx gibt es nicht; es gibt " + everyCode() + "\n"}},
        CommandLineCase{"UnknownSecondLanguage",
                        {"--second=xx"},
                        2,
                        {"u235: Sprache xx gibt es nicht; es gibt " + everyCode() + "\n"}},
        CommandLineCase{
            "GermanHelp", {"--help"}, 0, {"Aufruf: u235", "Sprache LL (" + everyCode() + ")"}},
        CommandLineCase{"HelpWithASecondLanguage",
                        {"--second", "uk-UA", "--help"},
                        0,
                        {"Aufruf: u235 [--ruhig] [--lang LL] [--second LL]", "--second LL",
                         "T zeigt die Texte in der zweiten Sprache, G die Wörterliste"}},
        CommandLineCase{"EnglishHelp",
                        {"--lang=en", "--help"},
                        0,
                        {"Usage: u235", "language LL (" + everyCode() + ")"}},
        CommandLineCase{"HelpWithRegion",
                        {"--lang", "uk-UA", "--help"},
                        0,
                        {text(Language::named("uk").value(), Text::DesktopUsage,
                              {{"languages", everyCode()}})}}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) {
        return std::string(info.param.name);
    });

// Without a display the program says so in one line and leaves with status 1, without an abort.
struct NoDisplayCase {
    const char* name;
    bool unreachableDisplay;  // a DISPLAY that no server answers
    friend void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, SaysSoInOneLineAndEndsWithStatusOne) {
    TempDir dir;
    Environment env;
    env.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    env.set["XDG_RUNTIME_DIR"] = dir.path();
    if (GetParam().unreachableDisplay) {
        env.set["DISPLAY"] = ":32767";
    }
    Process program({U235_EXECUTABLE}, env, dir.path() + "/output.txt");
    EXPECT_TRUE(endsWithStatus(program, 1, "no display"));
    const std::string output = readFile(dir.path() + "/output.txt");
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.find('\n'), output.size() - 1) << "more than one line:\n" << output;
    EXPECT_EQ(output.rfind("u235: ", 0), 0u) << output;
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDisplay,
                         ::testing::Values(NoDisplayCase{"NoneSet", false},
                                           NoDisplayCase{"NobodyAnswers", true}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace u235

// A whole run of the real program, from the window's first appearance through a complete
// animation to "Ende", looked at by a leak checker: LeakSanitizer in the sanitizer build,
// valgrind's memcheck otherwise. Nothing the program allocates itself may be lost; what D-Bus,
// Qt's D-Bus connection thread and fontconfig keep for the life of the process is suppressed.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/harness/program_window.h"
#include "tests/e2e/harness/scene_checks.h"
#include "tests/e2e/harness/scene_geometry.h"

namespace u235 {
namespace {

namespace g = geometry;
using namespace std::chrono_literals;

constexpr const char* kTitle = "Die Grundlagen des Zerfalls";
constexpr const char* kValgrindSuppressions = "--suppressions=" VALGRIND_SUPPRESSIONS;
// Under valgrind everything runs many times slower.
constexpr auto kTimeout = 240s;

bool haveValgrind() {
    Environment env;
    return runCommand({"valgrind", "--version"}, env, 30s).exited;
}

::testing::AssertionResult shows(ProgramWindow& app, std::string (*scene)(const Image&),
                                 const char* name) {
    if (app.waitFor([scene](const Image& i) { return scene(i).empty(); }, kTimeout, {}, 100ms)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << name << " not shown: " << scene(app.lastSnapshot()) << "\n"
           << app.output();
}

TEST(Leaks, AWholeRunLosesNoMemoryOfTheProgramsOwn) {
    std::vector<std::string> command;
    Environment env;
    if (U235_SANITIZED) {
        command = {U235_EXECUTABLE};
        // The sanitizer options of the test run (see CMakePresets.json) hold here as well.
        const char* inherited = std::getenv("ASAN_OPTIONS");
        env.set = {{"ASAN_OPTIONS", std::string(inherited ? inherited : "") + ":detect_leaks=1"},
                   {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"}};
    } else {
        if (!haveValgrind()) {
            GTEST_SKIP() << "valgrind is not installed (Debian package valgrind)";
        }
        // Only leaks count here; Qt's X connection sends padding bytes valgrind calls
        // uninitialised, and looking for those would only slow the run down.
        command = {"valgrind", "--leak-check=full", "--show-leak-kinds=definite,indirect",
                   "--errors-for-leak-kinds=definite,indirect", "--undef-value-errors=no",
                   // A child that D-Bus forks to start a session bus shares the parent's heap.
                   "--child-silent-after-fork=yes", kValgrindSuppressions, "--error-exitcode=99",
                   "--num-callers=40", U235_EXECUTABLE};
    }
    ProgramWindow app(command, kTitle, env, kTimeout);
    ASSERT_TRUE(shows(app, initialScene, "the initial scene"));
    app.click(static_cast<int>(g::kCommand1.x + g::kCommand1.w / 2),
              static_cast<int>(g::kCommand1.y + g::kCommand1.h / 2));
    ASSERT_TRUE(shows(app, capturedScene, "the capture"));
    ASSERT_TRUE(shows(app, closingScene, "the closing scene"));
    app.click(static_cast<int>(g::kCommand2.x + g::kCommand2.w / 2),
              static_cast<int>(g::kCommand2.y + g::kCommand2.h / 2));
    const auto exit = app.waitForExit(kTimeout);
    ASSERT_TRUE(exit) << "Ende did not end the program";
    const std::string output = app.output();
    EXPECT_EQ(output.find("LeakSanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("definitely lost in"), std::string::npos) << output;
    EXPECT_TRUE(exit->exited);
    EXPECT_EQ(exit->code, 0) << output;
}

}  // namespace
}  // namespace u235

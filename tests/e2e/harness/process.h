#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace u235 {

/// How a child process ended.
struct ExitInfo {
    bool exited = false;  // false: killed by a signal
    int code = 0;         // exit status, or the signal number
};

/// The environment of a child: the parent's, with some variables set and some removed.
struct Environment {
    std::map<std::string, std::string> set;
    std::vector<std::string> unset;
};

/// A child process that is killed and reaped when the owner goes away, and that dies with the
/// test process (so a time-out of the test runner leaves nothing behind).
class Process {
public:
    /// Starts argv[0] (searched on PATH) with that environment; its stdout and stderr go to
    /// outputPath (or /dev/null when empty). keepFd stays open in the child (for Xvfb -displayfd).
    Process(const std::vector<std::string>& argv, const Environment& env = {},
            const std::string& outputPath = {}, int keepFd = -1);
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&&) = delete;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }

    /// How it ended, once it has; never blocks.
    std::optional<ExitInfo> poll();

    /// Waits up to timeout for the end.
    std::optional<ExitInfo> waitFor(std::chrono::milliseconds timeout);

    /// Asks it to end (SIGTERM), then kills it after grace; returns how it ended.
    ExitInfo stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

private:
    pid_t m_pid = -1;
    std::optional<ExitInfo> m_exit;
};

/// Runs a command to its end (killed after timeout) and returns its exit status; stdout is
/// captured into *output when given.
ExitInfo runCommand(const std::vector<std::string>& argv, const Environment& env,
                    std::chrono::milliseconds timeout, std::string* output = nullptr);

/// A file's whole content ("" when missing).
std::string readFile(const std::string& path);

/// A fresh private directory under TMPDIR, removed with everything in it when dropped.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace u235

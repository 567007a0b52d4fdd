/*
 * Starts child processes by fork and exec and reports how they ended. Process and runCommand both
 * launch through spawn: the first keeps the pid so that the child can be polled and stopped later,
 * the second reads the output from a pipe and returns only after reaping the child. Process stores
 * the decoded status in m_exit, because the kernel hands out a child's status once and the pid may
 * be reused afterwards.
 */
#include "tests/e2e/harness/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace u235 {

namespace {

using Clock = std::chrono::steady_clock;

// Removal runs before setting, so a name that is in both lists ends up set.
std::vector<std::string> buildEnvironment(const Environment& env) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos) {
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    for (const std::string& name : env.unset) {
        vars.erase(name);
    }
    for (const auto& [name, value] : env.set) {
        vars[name] = value;
    }
    std::vector<std::string> out;
    out.reserve(vars.size());
    for (const auto& [name, value] : vars) {
        out.push_back(name);
        out.back().append("=").append(value);
    }
    return out;
}

// The result points into the given strings, which must stay alive and unchanged until exec. The
// closing null pointer marks the end of the array for execvpe.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// Exit status 3 becomes {true, 3}; death by SIGKILL becomes {false, 9}.
ExitInfo decode(int status) {
    if (WIFEXITED(status)) {
        return {true, WEXITSTATUS(status)};
    }
    return {false, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

// Everything the child needs is prepared before fork: between fork and exec only
// async-signal-safe calls are made.
pid_t spawn(const std::vector<std::string>& argv, const Environment& env, int outFd, int keepFd) {
    if (argv.empty()) {
        throw std::invalid_argument("empty command");
    }
    std::vector<std::string> args = argv;
    std::vector<std::string> envStrings = buildEnvironment(env);
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(envStrings);
    const pid_t parent = getpid();
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // The death signal covers only a parent that dies after this call. If it died between fork
        // and here, the child already has another parent, which the getppid comparison detects.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        // In a process group of its own, the child does not get signals sent to the test's group,
        // such as Ctrl-C in a terminal.
        setpgid(0, 0);
        dup2(devNull, STDIN_FILENO);
        dup2(outFd >= 0 ? outFd : devNull, STDOUT_FILENO);
        dup2(outFd >= 0 ? outFd : devNull, STDERR_FILENO);
        // Clears close-on-exec, the only descriptor flag, so that this descriptor survives
        // execvpe.
        if (keepFd >= 0) {
            fcntl(keepFd, F_SETFD, 0);
        }
        execvpe(argp[0], argp.data(), envp.data());
        // Reached only when exec failed. The caller sees an ordinary exit with code 127, not an
        // exception; _exit avoids running the parent's exit handlers and flushing its copied stdio
        // buffers in the child.
        _exit(127);
    }
    if (devNull >= 0) {
        close(devNull);
    }
    return pid;
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const Environment& env,
                 const std::string& outputPath, int keepFd) {
    int outFd = -1;
    if (!outputPath.empty()) {
        outFd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (outFd < 0) {
            throw std::runtime_error("cannot write " + outputPath);
        }
    }
    m_pid = spawn(argv, env, outFd, keepFd);
    if (outFd >= 0) {
        close(outFd);
    }
}

Process::~Process() {
    if (m_pid > 0 && !m_exit) {
        stop(std::chrono::milliseconds(500));
    }
}

// With its pid at -1 the source's destructor does nothing, so only the new owner stops the child.
Process::Process(Process&& other) noexcept : m_pid(other.m_pid), m_exit(other.m_exit) {
    other.m_pid = -1;
}

std::optional<ExitInfo> Process::poll() {
    if (m_exit || m_pid <= 0) {
        return m_exit;
    }
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exit = decode(status);
    }
    return m_exit;
}

// Polls at least once, even with a timeout of zero; an empty result means the child is still
// running.
std::optional<ExitInfo> Process::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!poll() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_exit;
}

ExitInfo Process::stop(std::chrono::milliseconds grace) {
    // Checking first keeps the signals below from going to a pid that has already been reaped.
    if (poll()) {
        return *m_exit;
    }
    kill(m_pid, SIGTERM);
    if (waitFor(grace)) {
        return *m_exit;
    }
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_exit = decode(status);
    return *m_exit;
}

ExitInfo runCommand(const std::vector<std::string>& argv, const Environment& env,
                    std::chrono::milliseconds timeout, std::string* output) {
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t pid = spawn(argv, env, fds[1], -1);
    // The parent must drop its write end, or read would never report end of file after the child
    // has gone.
    close(fds[1]);
    const auto deadline = Clock::now() + timeout;
    std::string text;
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // On time-out the text read so far is kept, and the wait below still reaps the killed
        // child.
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // A time-out or an interrupted poll goes back to the deadline check, which decides whether
        // to go on.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // Without the retry, an interrupted wait would leave status at 0, which decodes as a
    // successful exit.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (output) {
        *output = std::move(text);
    }
    return decode(status);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/u235-e2e-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports a failed removal through its argument, not by an exception
    // that would leave the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace u235

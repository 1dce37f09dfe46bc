#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// A program started without a shell, with exactly the environment given. It is stopped and
// reaped when this goes away, and it gets SIGTERM if the test process dies first, so no test
// path leaves an X server or a window behind.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (a path) with env ("NAME=value" entries). Each pair in fds is
    // (descriptor of this process, descriptor number in the child), applied in order; standard
    // input is /dev/null, standard output and error stay this process's unless fds moves them.
    // False when the program cannot be started.
    [[nodiscard]] bool start(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env,
                             const std::vector<std::pair<int, int>>& fds = {});
    // True while the program has not ended.
    bool running();
    // Waits at most limit for the program to end; true when it has ended.
    bool waitFor(std::chrono::milliseconds limit);
    // The wait status once the program has ended (-1 before, or when it could not be read).
    int status() const { return status_; }
    // SIGTERM, a short grace period, then SIGKILL; reaps the program. Safe to call again.
    void stop();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// What a short program printed and how it ended.
struct ProgramRun {
    bool finished = false;  // false: it was still running at the limit and was killed
    int status = -1;        // wait status when finished
    std::string output;     // standard output
    bool succeeded() const;
};

// Runs a short helper program (xdotool, xwd) to its end, killing it at the limit.
ProgramRun runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      std::chrono::milliseconds limit);

// The full path of a program found on $PATH; empty when there is none.
std::string findProgram(const std::string& name);

// "NAME=value" with this process's value, or fallback when it has none.
std::string inheritedVariable(const char* name, const std::string& fallback);

// Owns a file descriptor; closes it when it goes away.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    void reset();

private:
    int fd_;
};

// A log file for a child's output, emptied; its descriptor is not inherited by later
// children. Invalid (-1) when it cannot be made.
UniqueFd openLog(const std::string& path);
// The whole text of a (log) file; empty when it cannot be read.
std::string fileText(const std::string& path);

/*
 * Runs other programs through fork and execve and learns how they end by polling waitpid. A child
 * object holds one pid at a time: a successful start sets it, and waitFor, which running and stop
 * both rely on, clears it once the child is reaped and keeps the wait status. The helper runner
 * reads the child's output through a pipe to its end before it waits.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The pointers borrow the strings' own storage, so words must outlive the result. The closing null
// is how execve finds the end of the list.
std::vector<char*> pointers(const std::vector<std::string>& words) {
    std::vector<char*> out;
    for (const std::string& w : words) out.push_back(const_cast<char*>(w.c_str()));
    out.push_back(nullptr);
    return out;
}

}  // namespace

bool ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::vector<std::pair<int, int>>& fds) {
    if (argv.empty() || pid_ > 0) return false;
    // Everything the child needs is made before fork: after it only plain system calls.
    std::vector<char*> args = pointers(argv);
    std::vector<char*> vars = pointers(env);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after prctl. If it died between fork and
        // here, getppid already gives another process, so the child leaves by itself.
        if (getppid() != parent) _exit(127);
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, 0);
        for (const auto& [from, to] : fds) {
            // dup2 onto itself would keep close-on-exec set.
            if (from == to) {
                fcntl(to, F_SETFD, 0);
            } else {
                dup2(from, to);
            }
        }
        execve(args[0], args.data(), vars.data());
        // Reached only when execve fails. start still returns true in the parent, so the caller
        // learns of it from exit status 127.
        _exit(127);
    }
    pid_ = pid;
    status_ = -1;
    return true;
}

bool ChildProcess::running() { return !waitFor(std::chrono::milliseconds(0)); }

bool ChildProcess::waitFor(std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (pid_ > 0) {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        // A result of 0 means still running. An error other than EINTR, such as no such child,
        // counts as ended with status -1, so nobody waits for a pid that can't be reaped.
        if (r == pid_ || (r < 0 && errno != EINTR)) {
            status_ = r == pid_ ? status : -1;
            pid_ = -1;
            break;
        }
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void ChildProcess::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (waitFor(std::chrono::seconds(5))) return;
    kill(pid_, SIGKILL);
    (void)waitFor(std::chrono::seconds(5));
}

bool ProgramRun::succeeded() const {
    return finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ProgramRun runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      std::chrono::milliseconds limit) {
    ProgramRun run;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return run;
    UniqueFd readEnd(ends[0]), writeEnd(ends[1]);
    ChildProcess child;
    if (!child.start(argv, env, {{writeEnd.get(), 1}})) return run;
    // read reports end of file only when no write end is open, so this process must drop its own
    // or the loop would last until the limit.
    writeEnd.reset();

    const Clock::time_point end = Clock::now() + limit;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return run;  // the child is killed on the way out
        pollfd p{readEnd.get(), POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = read(readEnd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    // Output can end before the program does, so the remaining time goes to waiting. With none
    // left, 0 ms still calls waitpid once.
    run.finished = child.waitFor(std::max(left, std::chrono::milliseconds(0)));
    run.status = child.status();
    return run;
}

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

std::string inheritedVariable(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return std::string(name) + "=" + (value ? value : fallback);
}

void UniqueFd::reset() {
    if (fd_ >= 0) close(fd_);
    // Forgetting the number keeps a second reset or the destructor from closing a descriptor that
    // has since been reused.
    fd_ = -1;
}

UniqueFd openLog(const std::string& path) {
    return UniqueFd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

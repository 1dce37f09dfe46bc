/*
 * Runs Xvfb as a child process and learns its display number through a pipe. start gives the
 * server the write end as descriptor 3, reads the number up to the newline and keeps it as ":N".
 * helperEnvironment passes that name on, so it is of use only after start has returned true.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

std::string pathVariable() { return inheritedVariable("PATH", "/usr/bin:/bin"); }

}  // namespace

bool VirtualDisplay::available() { return !findProgram("Xvfb").empty(); }

bool VirtualDisplay::start(const std::string& logPath, std::string& why) {
    const std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty()) {
        why = "Xvfb is not installed";
        return false;
    }
    const UniqueFd log = openLog(logPath);
    int ends[2];
    // Both ends close on exec, so the server does not inherit the read end. If the log failed to
    // open, no pipe is made and nothing is left to close.
    if (log.get() < 0 || pipe2(ends, O_CLOEXEC) != 0) {
        why = "cannot make the server's log or pipe";
        return false;
    }
    UniqueFd readEnd(ends[0]);
    {
        // This copy must close with the block: while it is open, read could not report the end of
        // the pipe if the server died.
        const UniqueFd writeEnd(ends[1]);
        // -displayfd: the server takes the first free number and writes it once it listens.
        // -noreset: it stays as it is when the last client leaves.
        if (!server_.start({xvfb, "-displayfd", "3", "-screen", "0", "1280x1024x24", "-cc", "4",
                            "-nolisten", "tcp", "-noreset"},
                           {pathVariable()},
                           {{log.get(), 1}, {log.get(), 2}, {writeEnd.get(), 3}})) {
            why = "cannot start " + xvfb;
            return false;
        }
    }

    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            why = "Xvfb reported no display within 30 s: " + fileText(logPath);
            return false;
        }
        pollfd p{readEnd.get(), POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        // A timeout or an interrupted poll goes back to the top, where the time left is worked out
        // afresh, so signals cannot stretch the 30 seconds.
        if (ready <= 0) continue;
        char c = 0;
        const ssize_t n = read(readEnd.get(), &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = "Xvfb ended before it reported a display: " + fileText(logPath);
            return false;
        }
        number += c;
    }
    // "7\n" becomes ":7".
    number.pop_back();
    name_ = ":" + number;
    return true;
}

std::vector<std::string> VirtualDisplay::helperEnvironment() const {
    return {pathVariable(), "DISPLAY=" + name_};
}

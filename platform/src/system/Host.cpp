/*
 * Routes message boxes and log lines to replaceable handlers held in one HostHandlers record,
 * either an installed one or a process-wide fallback made on first use. Its mutex is held just
 * long enough to set or copy a handler. A message box without a handler becomes a log line, and a
 * log line without a handler goes to stderr.
 */
#include "plat/system/Host.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "system/RuntimeParts.h"

namespace plat {
namespace {

// This pointer does not keep the record alive, so a record must be swapped out before it is
// destroyed.
std::atomic<HostHandlers*> installedHandlers{nullptr};

}  // namespace

HostHandlers& hostHandlersInUse() {
    if (HostHandlers* installed = installedHandlers.load()) return *installed;
    // Never ended: lines logged during process exit still reach it.
    static HostHandlers* process = new HostHandlers();
    return *process;
}

namespace {

std::mutex& handlerMutex() { return hostHandlersInUse().mutex; }

Host::MessageHandler& messageHandler() { return hostHandlersInUse().message; }

Host::LogHandler& logHandler() { return hostHandlersInUse().log; }

void defaultLog(const std::string& tag, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", tag.c_str(), line.c_str());
}

}  // namespace

HostHandlers* useHostHandlers(HostHandlers* handlers) {
    // Null comes back when the fallback was in use, so passing the result in again restores the
    // earlier state.
    return installedHandlers.exchange(handlers);
}

void Host::setMessageHandler(MessageHandler handler) {
    std::lock_guard<std::mutex> lock(handlerMutex());
    messageHandler() = std::move(handler);
}

void Host::messageBox(const char* text, const char* title) {
    std::string t = text ? text : "";
    std::string ti = title ? title : "";
    MessageHandler handler;
    {
        std::lock_guard<std::mutex> lock(handlerMutex());
        handler = messageHandler();
    }
    // Called outside the lock so a handler may log or install another handler.
    if (handler) {
        handler(t, ti);
    } else {
        // The text goes in as an argument, not as the format, so percent signs in it print
        // unchanged.
        log("message", "%s: %s", ti.c_str(), t.c_str());
    }
}

void Host::setLogHandler(LogHandler handler) {
    std::lock_guard<std::mutex> lock(handlerMutex());
    logHandler() = std::move(handler);
}

void Host::log(const char* tag, const char* format, ...) {
    std::string line;
    if (format) {
        va_list args;
        va_start(args, format);
        // The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the
        // real pass.
        va_list copy;
        va_copy(copy, args);
        int n = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (n > 0) {
            // The count leaves out the terminator that vsnprintf also writes: "ab" gives n = 2, a
            // 3-byte buffer and a 2-character line.
            std::vector<char> buf(static_cast<std::size_t>(n) + 1);
            std::vsnprintf(buf.data(), buf.size(), format, args);
            line.assign(buf.data(), static_cast<std::size_t>(n));
        }
        va_end(args);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::string t = tag ? tag : "";
    LogHandler handler;
    {
        std::lock_guard<std::mutex> lock(handlerMutex());
        handler = logHandler();
    }
    if (handler) {
        handler(t, line);
    } else {
        defaultLog(t, line);
    }
}

}  // namespace plat

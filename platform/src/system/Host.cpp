#include "plat/system/Host.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "plat/system/Runtime.h"
#include "system/RuntimeParts.h"

namespace plat {
namespace {

std::mutex& handlerMutex() { return Runtime::current().host().mutex; }

Host::MessageHandler& messageHandler() { return Runtime::current().host().message; }

Host::LogHandler& logHandler() { return Runtime::current().host().log; }

void defaultLog(const std::string& tag, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", tag.c_str(), line.c_str());
}

}  // namespace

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
        va_list copy;
        va_copy(copy, args);
        int n = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (n > 0) {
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

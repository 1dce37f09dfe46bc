#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "plat/system/Host.h"

// Collects the lines logged through plat::Host, from any thread, while it lives. Declare it
// before anything whose threads log, so that they are stopped first.
class LogCapture {
public:
    LogCapture() {
        plat::Host::setLogHandler([this](const std::string& tag, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(tag + ": " + line);
        });
    }
    ~LogCapture() { plat::Host::setLogHandler(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines since the last call, oldest first.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

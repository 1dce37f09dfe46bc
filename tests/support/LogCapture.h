#pragma once

// Collects what plat::Host::log writes while it lives, from any thread, instead of stderr.
// Message boxes (such as the missing-file notice) are kept apart, so that the default handler
// does not log them as well. Declare it before anything whose threads log, so that they are
// stopped first. Header only: the test program links the platform itself.

#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "plat/system/Host.h"

class LogCapture {
public:
    struct Line {
        std::string tag;
        std::string text;
    };

    LogCapture() {
        plat::Host::setLogHandler([this](const std::string& tag, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back({tag, text});
        });
        plat::Host::setMessageHandler([this](const std::string& text, const std::string& title) {
            std::lock_guard<std::mutex> lock(mutex_);
            messages_.push_back({title, text});
        });
    }
    ~LogCapture() {
        plat::Host::setLogHandler(nullptr);
        plat::Host::setMessageHandler(nullptr);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // Message boxes, the title as the tag.
    std::vector<Line> messages() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    // The lines since the last call as "tag: text", oldest first.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        for (const Line& l : lines_) out.push_back(l.tag + ": " + l.text);
        lines_.clear();
        return out;
    }
    // True when exactly one line was logged, under `tag`, and it holds every one of `parts`.
    bool isOneLine(const std::string& tag, std::initializer_list<std::string> parts) const {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lines_.size() != 1 || lines_[0].tag != tag) return false;
        for (const std::string& part : parts) {
            if (lines_[0].text.find(part) == std::string::npos) return false;
        }
        return true;
    }
    // Every line as "tag: text", one a line, for failure messages.
    std::string all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out;
        for (const Line& l : lines_) out += l.tag + ": " + l.text + "\n";
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    std::vector<Line> messages_;
};

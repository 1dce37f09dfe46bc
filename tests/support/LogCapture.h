#pragma once

// Collects what plat::Host::log writes while it lives, instead of stderr. Message boxes (such
// as the missing-file notice) are kept apart, so that the default handler does not log them as
// well. Header only: the test program links the platform itself.

#include <initializer_list>
#include <string>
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
            lines_.push_back({tag, text});
        });
        plat::Host::setMessageHandler([this](const std::string& text, const std::string& title) {
            messages_.push_back({title, text});
        });
    }
    ~LogCapture() {
        plat::Host::setLogHandler(nullptr);
        plat::Host::setMessageHandler(nullptr);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    // Message boxes, the title as the tag.
    const std::vector<Line>& messages() const { return messages_; }
    // True when exactly one line was logged, under `tag`, and it holds every one of `parts`.
    bool isOneLine(const std::string& tag, std::initializer_list<std::string> parts) const {
        if (lines_.size() != 1 || lines_[0].tag != tag) return false;
        for (const std::string& part : parts) {
            if (lines_[0].text.find(part) == std::string::npos) return false;
        }
        return true;
    }
    // Every line as "tag: text", one a line, for failure messages.
    std::string all() const {
        std::string out;
        for (const Line& l : lines_) out += l.tag + ": " + l.text + "\n";
        return out;
    }

private:
    std::vector<Line> lines_;
    std::vector<Line> messages_;
};

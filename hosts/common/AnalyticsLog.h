#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace hostkit {

// Appends analytics pages and events as one JSON object per line, e.g.
//   {"time":1700000000,"kind":"page","name":"main"}
//   {"time":1700000000,"kind":"event","fields":["play0","builtin_3_4"," 0.01.02"]}
// An event's fields are its text split at every comma, so joining them with "," gives the
// text back exactly.
class AnalyticsLog {
public:
    // path: the log file (created on first use). now: seconds since the epoch; the real
    // clock when empty.
    explicit AnalyticsLog(std::string path, std::function<std::int64_t()> now = {});

    // Both return false when the line could not be written whole.
    bool page(const std::string& name);
    bool event(const std::string& text);

    const std::string& path() const { return path_; }

private:
    bool append(const std::string& line);

    std::string path_;
    std::function<std::int64_t()> now_;
};

}  // namespace hostkit

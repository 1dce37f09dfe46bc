/*
 * Turns each page or event into one JSON line and appends it to the log at path_. The file is
 * opened and closed again for every line, so no descriptor is held between calls.
 */
#include "AnalyticsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "JsonText.h"

namespace hostkit {

AnalyticsLog::AnalyticsLog(std::string path, std::function<std::int64_t()> now)
    : path_(std::move(path)), now_(std::move(now)) {
    // Calling an empty std::function throws, so the real clock is filled in once here.
    if (!now_) now_ = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
}

bool AnalyticsLog::page(const std::string& name) {
    return append("{\"time\":" + std::to_string(now_()) + ",\"kind\":\"page\",\"name\":\"" +
                  jsonEscape(name) + "\"}\n");
}

bool AnalyticsLog::event(const std::string& text) {
    std::string line = "{\"time\":" + std::to_string(now_()) + ",\"kind\":\"event\",\"fields\":[";
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string field =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // start is 0 only for the first field, since after a comma it is at least 1. "a,,b" gives
        // "a", "" and "b", and empty text gives one empty field.
        if (start != 0) line += ',';
        line += '"' + jsonEscape(field) + '"';
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    line += "]}\n";
    return append(line);
}

bool AnalyticsLog::append(const std::string& line) {
    // One write on an O_APPEND descriptor keeps lines whole even with two writers.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        // A signal that came before any byte was written only means trying again; a short write
        // goes round for the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = ::close(fd) == 0 && done == line.size();
    return ok;
}

}  // namespace hostkit

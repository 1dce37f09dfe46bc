/*
 * Cuts text into trimmed pieces, as the record parser needs for lines and pairs, and formats a
 * duration as clock text. Split passes its pieces through Trim, which asks IsNotSpace what counts
 * as blank.
 */
#include "foundation/StringUtil.h"

#include <cstdio>

namespace fund {

bool IsNotSpace(char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; }

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && !IsNotSpace(text[begin])) ++begin;
    while (end > begin && !IsNotSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

int Split(const std::string& text, const std::string& delimiter, std::vector<std::string>& result) {
    result.clear();
    if (delimiter.empty()) {
        // No delimiter to look for: the whole text is one piece.
        if (!text.empty()) result.push_back(Trim(text));
        return static_cast<int>(result.size());
    }
    // With "a,,b" and a comma, found is 1, 2 and then the text's end, 4: a is stored, the empty
    // gap is skipped, b is stored, and start becomes 5, which ends the loop.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t found = text.find(delimiter, start);
        if (found == std::string::npos) found = text.size();
        if (found > start) result.push_back(Trim(text.substr(start, found - start)));
        start = found + delimiter.size();
    }
    return static_cast<int>(result.size());
}

void FormatClock(int seconds, char* buffer, std::size_t size) {
    // 3725 seconds gives " 1.02.05"; hours do not wrap at 24.
    std::snprintf(buffer, size, "%2d.%02d.%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace fund

#pragma once

#include <cstdio>
#include <sstream>
#include <string>

namespace driver {

// Reads a "--size" value: "WxH" in pixels, each side 1 to 8192.
inline bool parseSize(const std::string& text, int& w, int& h) {
    char x = 0;
    std::istringstream in(text);
    return (in >> w >> x >> h) && x == 'x' && in.peek() == EOF && w > 0 && h > 0 && w <= 8192 &&
           h <= 8192;
}

}  // namespace driver

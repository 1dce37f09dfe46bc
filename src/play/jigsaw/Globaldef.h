#pragma once

#include <cstdint>

namespace Globaldef {

// A pair of signed 32-bit integers; the jigsaw uses it for grid coordinates (column, row from
// the bottom).
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Point& a, const Point& b) { return !(a == b); }

}  // namespace Globaldef

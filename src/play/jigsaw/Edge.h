#pragma once

#include <cstdint>

namespace Jigsaw {

// Side types of a piece: 0 straight (only on the picture's border), 1 and 2 the two tab shapes
// that fit into each other.
enum EdgeType { kStraight = 0, kTabOne = 1, kTabTwo = 2 };

// The outline of one piece, sides named in picture orientation (top is towards row Y - 1).
struct Edge {
    std::int32_t left = kStraight;
    std::int32_t top = kStraight;
    std::int32_t right = kStraight;
    std::int32_t bottom = kStraight;
};

// The type the neighbour needs on the shared side: 1 and 2 swap, anything else is straight.
inline int ComplementEdge(int type) {
    return type == kTabOne ? kTabTwo : type == kTabTwo ? kTabOne : kStraight;
}

}  // namespace Jigsaw

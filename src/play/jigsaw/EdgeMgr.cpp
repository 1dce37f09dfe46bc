/*
 * Builds a grid of matching tabs in one pass: a cell draws its right and bottom tabs, and the next
 * cells derive their left and top from them. Redrawing one cell alone can break its fit with the
 * right and lower neighbours.
 */
#include "play/jigsaw/EdgeMgr.h"

#include <cstdlib>

namespace Jigsaw {

namespace {

int RandomTab() { return static_cast<int>(lrand48() % 2) + 1; }

}  // namespace

// An n of 0 or less gives an empty grid, which Create leaves untouched.
EdgeMgr::EdgeMgr(int n) : edges(n > 0 ? static_cast<std::size_t>(n) * n : 0), size(n > 0 ? n : 0) {
    Create();
}

void EdgeMgr::Create() {
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) RandEgde(x, y);
}

// The right side is drawn before the bottom side, so a seeded generator gives one pattern.
void EdgeMgr::RandEgde(int x, int y) {
    Edge& e = *At(x, y);
    if (x == 0) {
        e.left = kStraight;
        e.right = RandomTab();
    } else if (x == size - 1) {
        e.left = ComplementEdge(At(x - 1, y)->right);
        e.right = kStraight;
    } else {
        // If the left neighbour drew 1 on its right, this side becomes 2.
        e.left = ComplementEdge(At(x - 1, y)->right);
        e.right = RandomTab();
    }
    if (y == 0) {
        e.top = kStraight;
        e.bottom = RandomTab();
    } else if (y == size - 1) {
        e.top = ComplementEdge(At(x, y - 1)->bottom);
        e.bottom = kStraight;
    } else {
        e.top = ComplementEdge(At(x, y - 1)->bottom);
        e.bottom = RandomTab();
    }
}

}  // namespace Jigsaw

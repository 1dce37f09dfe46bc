/*
 * Checks the side patterns EdgeMgr lays out for an n x n jigsaw. A side is 0 when it is straight
 * and 1 or 2 when it carries a tab, and the two cells that meet at a side hold its two opposite
 * views. The tests call srand48 before building an EdgeMgr, because the pattern depends on the
 * state of that generator, and then read the cells through At(x, y).
 */
#include "play/jigsaw/EdgeMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

using Jigsaw::Edge;
using Jigsaw::EdgeMgr;

namespace {

int StraightSides(const Edge& e) {
    return (e.left == 0) + (e.top == 0) + (e.right == 0) + (e.bottom == 0);
}

}  // namespace

TEST(EdgeMgr, ThreeByThreeHasTabsInsideAndStraightSidesOnTheBorder) {
    for (long seed : {1L, 2L, 3L, 99L}) {
        srand48(seed);
        EdgeMgr edges(3);
        EXPECT_EQ(StraightSides(*edges.At(1, 1)), 0) << "seed " << seed;
        for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {0, 2}, {2, 2}})
            EXPECT_EQ(StraightSides(*edges.At(x, y)), 2) << x << "," << y << " seed " << seed;
        for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}})
            EXPECT_EQ(StraightSides(*edges.At(x, y)), 1) << x << "," << y << " seed " << seed;
    }
}

// Odd, even and large sizes, each seeded with its own n so that a failure can be repeated.
TEST(EdgeMgr, SharedSidesAreComplementaryAndBorderSidesStraight) {
    for (int n : {3, 4, 6, 24}) {
        srand48(n);
        EdgeMgr edges(n);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                const Edge& e = *edges.At(x, y);
                EXPECT_EQ(e.left == 0, x == 0) << n << ": " << x << "," << y;
                EXPECT_EQ(e.right == 0, x == n - 1) << n << ": " << x << "," << y;
                EXPECT_EQ(e.top == 0, y == 0) << n << ": " << x << "," << y;
                EXPECT_EQ(e.bottom == 0, y == n - 1) << n << ": " << x << "," << y;
                if (x + 1 < n) {
                    // A 1 on this cell has to meet a 2 on the next, since 1 + 1 or 2 + 2 would put
                    // two alike shapes against each other.
                    EXPECT_EQ(e.right + edges.At(x + 1, y)->left, 3) << n << ": " << x << "," << y;
                }
                if (y + 1 < n) {
                    EXPECT_EQ(e.bottom + edges.At(x, y + 1)->top, 3) << n << ": " << x << "," << y;
                }
            }
    }
}

TEST(EdgeMgr, TheSeedFixesThePatternAndBothTabsOccur) {
    auto pattern = [](long seed) {
        srand48(seed);
        EdgeMgr edges(6);
        std::vector<int> sides;
        for (int i = 0; i < 36; ++i) {
            const Edge& e = *edges.At(i % 6, i / 6);
            sides.insert(sides.end(), {e.left, e.top, e.right, e.bottom});
        }
        return sides;
    };
    // The same seed is run again below after the generator has moved on, so a match shows that
    // seeding alone decides the pattern.
    const std::vector<int> first = pattern(5);
    EXPECT_EQ(pattern(5), first);
    EXPECT_NE(pattern(6), first);
    // The 36 cells give 144 sides, 24 of them straight on the border. The other 120 are 60 shared
    // sides seen twice, so complementary values give 60 of each kind.
    EXPECT_GT(std::count(first.begin(), first.end(), 1), 20);
    EXPECT_GT(std::count(first.begin(), first.end(), 2), 20);
}

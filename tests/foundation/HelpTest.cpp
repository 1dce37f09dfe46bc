/*
 * Pins down how Help::RandArray shuffles an array in place with the process-wide lrand48
 * generator. Shuffled seeds that generator first, so equal seeds must give equal orders.
 */
#include "foundation/Help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

std::vector<int> Shuffled(long seed, int count) {
    std::vector<int> v(static_cast<std::size_t>(count));
    std::iota(v.begin(), v.end(), 0);
    srand48(seed);
    Help::RandArray(v.data(), count);
    return v;
}

TEST(HelpRandArray, KeepsEveryElementOnceAndRepeatsForTheSameSeed) {
    bool moved = false;
    for (long seed : {1L, 7L, 12345L}) {
        const std::vector<int> a = Shuffled(seed, 20);
        std::vector<int> sorted = a;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> identity(20);
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(sorted, identity) << "seed " << seed << ": elements lost or doubled";
        EXPECT_EQ(Shuffled(seed, 20), a) << "seed " << seed;
        // A single seed may leave the order unchanged by chance, so one that moves something is
        // enough.
        moved = moved || a != identity;
    }
    EXPECT_TRUE(moved) << "no seed changed the order";
}

TEST(HelpRandArray, DrawsTwoPositionsForEachOfCountRounds) {
    // The order depends on the generator only through those 2 x count draws.
    srand48(99);
    Help::RandArray(std::vector<int>(8).data(), 8);
    // The next number after the shuffle must equal the 17th draw from the same seed, which shows
    // that eight elements used 16 draws.
    const long next = lrand48();
    srand48(99);
    for (int i = 0; i < 16; ++i) (void)lrand48();
    EXPECT_EQ(lrand48(), next);
}

TEST(HelpRandArray, LeavesEmptyAndSingleArraysAlone) {
    int one = 5;
    Help::RandArray(&one, 1);
    EXPECT_EQ(one, 5);
    // A null array is ignored even with a positive count.
    Help::RandArray(static_cast<int*>(nullptr), 3);
    Help::RandArray(&one, 0);
    EXPECT_EQ(one, 5);
}

}  // namespace

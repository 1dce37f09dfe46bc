/*
 * Checks that seconds and milliseconds follow an installed virtual clock, and real time again once
 * it is taken out.
 */
#include "plat/core/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, VirtualClockDrivesSecondsAndMilliseconds) {
    plat::VirtualClock clock(1000.0);
    plat::Clock::useVirtual(&clock);
    EXPECT_EQ(plat::Clock::seconds(), 1000);
    clock.advance(1.0 / 60.0);
    // 1000 s plus a sixtieth is 1000016.67 ms, cut off rather than rounded.
    EXPECT_EQ(plat::Clock::milliseconds(), 1000016);
    clock.advance(599.0);
    EXPECT_EQ(plat::Clock::seconds(), 1599);
    plat::Clock::useVirtual(nullptr);
    EXPECT_GT(plat::Clock::seconds(), 1700000000);
}

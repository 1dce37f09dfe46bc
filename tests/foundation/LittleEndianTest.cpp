/*
 * Reads and writes 16- and 32-bit values in the middle of a byte buffer, with 0xEE guard bytes
 * showing whether a store strays.
 */
#include "foundation/LittleEndian.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LittleEndian, LoadsAndStoresLowByteFirstAtAnyOffset) {
    const std::vector<unsigned char> bytes = {0xEE, 0x04, 0x03, 0x02, 0x81, 0xEE};
    EXPECT_EQ(fund::LoadLe32(bytes.data() + 1), 0x81020304u);
    EXPECT_EQ(fund::LoadLe16(bytes.data() + 1), 0x0304u);
    EXPECT_EQ(fund::LoadLe16(bytes.data() + 3), 0x8102u);

    std::vector<unsigned char> out(6, 0xEE);
    fund::StoreLe32(out.data() + 1, 0x81020304u);
    EXPECT_EQ(out, bytes);
    // Only offsets 1 and 2 change; 0x02 and 0x81 stay from before.
    fund::StoreLe16(out.data() + 1, 0xA0B0u);
    EXPECT_EQ(out, (std::vector<unsigned char>{0xEE, 0xB0, 0xA0, 0x02, 0x81, 0xEE}));
}

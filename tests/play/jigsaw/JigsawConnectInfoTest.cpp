/*
 * Checks how a jigsaw group is stored as bytes and read back. A record is a little-endian 32-bit
 * count, the father's x and y, then x and y for each child; the count includes the father.
 * SaveToBuf returns the bytes written, or 0 for a father alone, and LoadFromBuf returns the bytes
 * it used, or -1 when it refuses the input.
 */
#include "play/jigsaw/JigsawConnectInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/LittleEndian.h"

using Jigsaw::JigsawConnectInfo;

namespace {

// The count is passed apart from the values, so a test can build a record whose count contradicts
// its length.
std::vector<unsigned char> Record(std::int32_t count, std::vector<std::int32_t> values) {
    std::vector<unsigned char> out;
    fund::AppendLe32(out, std::uint32_t(count));
    for (std::int32_t v : values) fund::AppendLe32(out, std::uint32_t(v));
    return out;
}

}  // namespace

TEST(JigsawConnectInfo, SaveAndLoadKeepTheFatherAndTheChildrenInOrder) {
    JigsawConnectInfo info;
    info.SetFather({2, 3});
    info.AddChild({3, 3});
    info.AddChild({-1, 7});
    std::vector<unsigned char> bytes;
    // 4 bytes of count and three points of 8 bytes each: 4 + 3 * 8 = 28.
    ASSERT_EQ(info.SaveToBuf(bytes), 28);
    EXPECT_EQ(bytes, Record(3, {2, 3, 3, 3, -1, 7}));

    JigsawConnectInfo loaded;
    // This child must be gone after loading: a load replaces the members and doesn't add to them.
    loaded.AddChild({9, 9});
    bytes.push_back(0xEE);  // the next record's first byte is left alone
    EXPECT_EQ(loaded.LoadFromBuf(bytes.data(), int(bytes.size())), 28);
    EXPECT_EQ(loaded.GetFather(), (Globaldef::Point{2, 3}));
    ASSERT_EQ(loaded.ChildCount(), 2);
    EXPECT_EQ(loaded.GetChildren()[0], (Globaldef::Point{3, 3}));
    EXPECT_EQ(loaded.GetChildren()[1], (Globaldef::Point{-1, 7}));
}

TEST(JigsawConnectInfo, AGroupWithoutMembersHasNoRecord) {
    JigsawConnectInfo info;
    info.SetFather({1, 1});
    // Old content in the buffer shows that saving empties it even when there is nothing to write.
    std::vector<unsigned char> bytes = {1, 2, 3};
    EXPECT_EQ(info.SaveToBuf(bytes), 0);
    EXPECT_TRUE(bytes.empty());
}

// A record needs 4 + 8 * count bytes. For the count 0x20000001 that product wraps to 8 in 32 bits,
// giving 12, which would seem to fit the 20 bytes supplied; the check has to hold without such a
// wrap.
TEST(JigsawConnectInfo, LoadChecksTheLengthAndTheCountBeforeReading) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int length;  // -1: the buffer's size
        int want;
    } cases[] = {
        {"count only", Record(1, {}), -1, -1},
        {"father only", Record(1, {4, 5}), -1, 12},
        {"one byte short", Record(2, {1, 1, 2, 1}), 19, -1},
        {"father and child", Record(2, {1, 1, 2, 1}), 20, 20},
        {"negative length", Record(2, {1, 1, 2, 1}), -20, -1},
        // A count below 1 names no father; the record would otherwise be read past its end.
        {"count 0", Record(0, {7}), -1, -1},
        {"negative count", Record(-1, {7}), -1, -1},
        {"count that overflows", Record(0x20000001, {1, 1, 2, 1}), -1, -1},
    };
    for (const Case& k : cases) {
        // Exactly as long as the record, so a read past it is seen by the sanitizer build.
        const std::vector<unsigned char> bytes = k.bytes;
        // The group starts with members, so a refused load must be seen to reset it to father (0,
        // 0) and no children.
        JigsawConnectInfo info;
        info.SetFather({9, 9});
        info.AddChild({8, 8});
        // Because -1 stands for the buffer's size, the negative length case passes -20.
        const int length = k.length == -1 ? int(bytes.size()) : k.length;
        EXPECT_EQ(info.LoadFromBuf(bytes.data(), length), k.want) << k.name;
        if (k.want < 0) {
            EXPECT_EQ(info.GetFather(), (Globaldef::Point{0, 0})) << k.name;
            EXPECT_EQ(info.ChildCount(), 0) << k.name;
        }
    }
}

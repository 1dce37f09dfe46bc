// The jigsaw save body on its own: its layout, the readers' refusals of damaged bodies, and
// the container check with its variable length.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ContainerKey.h"
#include "foundation/LittleEndian.h"
#include "play/jigsaw/SaveBody.h"

namespace {

using Jigsaw::JigsawConnectInfo;
using Jigsaw::PiecePlace;
using Jigsaw::SavedBoard;
namespace SaveBody = Jigsaw::SaveBody;

constexpr int kSide = 3;

// An empty child list makes a group of one, the case for which no record is written.
JigsawConnectInfo Group(Globaldef::Point father, std::vector<Globaldef::Point> children) {
    JigsawConnectInfo info;
    info.SetFather(father);
    for (const Globaldef::Point& child : children) info.AddChild(child);
    return info;
}

// Each piece gets its own x and y, with y zero or negative to exercise the sign, and a valid
// quarter turn. Piece 4 is (40, -28, 0).
std::vector<PiecePlace> Places() {
    std::vector<PiecePlace> places;
    for (int k = 0; k < kSide * kSide; ++k) places.push_back({10 * k, -7 * k, (k % 4) * 90});
    return places;
}

// The piece part of a 3 x 3 board followed by these 32-bit values.
std::vector<unsigned char> BodyWith(const std::vector<std::int32_t>& tail) {
    std::vector<unsigned char> body = SaveBody::Compose(kSide, Places(), {});
    for (std::int32_t v : tail) fund::AppendLe32(body, static_cast<std::uint32_t>(v));
    return body;
}

// A record is a 4-byte piece count followed by 8 bytes for each point, father first. For two
// pieces that is 4 + 2 * 8 = 20 bytes. The father's x is therefore at offset 4 and the first
// child's x at offset 12.
TEST(JigsawSaveBody, OneTwoPieceGroupAddsTwentyBytesToThePiecePart) {
    const std::vector<unsigned char> body =
        SaveBody::Compose(kSide, Places(), {Group({1, 0}, {{2, 0}}), Group({0, 2}, {})});
    EXPECT_EQ(body.size(), 12u * kSide * kSide + 20) << "a group of one has no record";
    const std::size_t at = 12 * kSide * kSide;
    EXPECT_EQ(fund::LoadLe32(&body[at]), 2u);
    EXPECT_EQ(fund::LoadLe32(&body[at + 4]), 1u);
    EXPECT_EQ(fund::LoadLe32(&body[at + 12]), 2u);
    // Each piece takes x, y and rotation of 4 bytes each, so piece 4 starts at 48 and its y at 52.
    // The cast restores the sign.
    EXPECT_EQ(std::int32_t(fund::LoadLe32(&body[12 * 4 + 4])), -28) << "piece 4's y";
}

TEST(JigsawSaveBody, ReadGivesBackPlacesAndGroups) {
    const std::vector<JigsawConnectInfo> groups = {Group({1, 0}, {{2, 0}, {1, 1}}),
                                                   Group({0, 2}, {{0, 1}})};
    SavedBoard board;
    // Read returns nullptr when it takes the body, and otherwise something to report.
    ASSERT_EQ(SaveBody::Read(SaveBody::Compose(kSide, Places(), groups), kSide, board), nullptr);
    ASSERT_EQ(board.places.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(board.places[k].x, Places()[k].x);
        EXPECT_EQ(board.places[k].y, Places()[k].y);
        EXPECT_EQ(board.places[k].rotation, Places()[k].rotation);
    }
    ASSERT_EQ(board.groups.size(), 2u);
    EXPECT_EQ(board.groups[0].GetFather(), (Globaldef::Point{1, 0}));
    EXPECT_EQ(board.groups[0].GetChildren(), (std::vector<Globaldef::Point>{{2, 0}, {1, 1}}));
    EXPECT_EQ(board.groups[1].GetChildren(), (std::vector<Globaldef::Point>{{0, 1}}));
}

// Bodies the game takes, and how many groups it reads from them.
TEST(JigsawSaveBody, MalformedRecordsEndTheReading) {
    // A bad count or too few bytes stops the reading quietly, and groups read before that point
    // stay. For instance, a count of 2 needs 20 bytes, but {2, 1, 0, 2} holds 16, so no group
    // comes out of it.
    struct Case {
        const char* what;
        std::vector<std::int32_t> tail;
        std::size_t strayBytes;
        std::size_t groups;
    } cases[] = {
        {"one byte of records", {}, 1, 0},
        {"a count of 0 and less than a father after it", {0}, 3, 0},
        {"a negative count", {-3, 1, 1}, 0, 0},
        {"a count beyond the bytes", {2, 1, 0, 2}, 0, 0},
        {"a good record, then a count of 0", {2, 1, 0, 2, 0, 0}, 2, 1},
        {"a good record, then three stray bytes", {2, 1, 0, 2, 0}, 3, 1},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> body = BodyWith(c.tail);
        body.insert(body.end(), c.strayBytes, 0);
        // Exactly the body's bytes, so a read past them is a read past the buffer.
        const std::vector<unsigned char> exact(body.begin(), body.end());
        SavedBoard board;
        EXPECT_EQ(SaveBody::Read(exact, kSide, board), nullptr) << c.what;
        EXPECT_EQ(board.groups.size(), c.groups) << c.what;
        EXPECT_EQ(board.places.size(), 9u) << c.what;
    }
}

// Bodies the game refuses as a whole, so that nothing of them is applied.
TEST(JigsawSaveBody, RefusesShortBodiesPointsOffTheBoardAndOddTurns) {
    std::vector<unsigned char> odd = BodyWith({2, 1, 0, 2, 0});
    // Offset 8 is the rotation of piece 0, after its x and y.
    fund::StoreLe32(&odd[8], 45);
    // A body of exactly 108 bytes is refused, although a single byte more is taken. A point off
    // the board also differs from a malformed count: it rejects the whole body, so even the good
    // record before it must leave no group behind.
    struct Case {
        const char* what;
        std::vector<unsigned char> body;
    } cases[] = {
        {"nothing", {}},
        {"short of the piece part", std::vector<unsigned char>(12 * 9 - 1, 0)},
        {"the piece part alone", BodyWith({})},
        {"a father off the board", BodyWith({2, 3, 0, 2, 0})},
        {"a negative child", BodyWith({2, 1, 0, -1, 0})},
        {"a good record, then a child off the board", BodyWith({2, 1, 0, 2, 0, 2, 0, 0, 0, 9})},
        {"a piece turned by 45 degrees", odd},
    };
    for (const Case& c : cases) {
        SavedBoard board;
        EXPECT_NE(SaveBody::Read(c.body, kSide, board), nullptr) << c.what;
        EXPECT_TRUE(board.groups.empty()) << c.what;
    }
}

TEST(JigsawSaveBody, OpenTakesAnyLengthBeyondThePiecePart) {
    SaveDataHead own;
    own.mode = PlayMode::Jigsaw;
    own.pieces = kSide;
    own.picture = 2;
    own.extra = 1;
    const std::string user = "player-1";
    // The body is all zeros, since this check is about the key, the header and the length, not
    // about groups.
    auto sealed = [&](const SaveDataHead& head, std::size_t bodyBytes, const std::string& key) {
        return Crypt::SealContainer(
            SaveFile::Compose(head, std::vector<unsigned char>(bodyBytes, 0)), Crypt::UserKey(key));
    };
    SaveDataHead other = own;
    // Differs from the expected header in this one field, so a refusal can only come from it.
    other.extra = 0;
    struct Case {
        const char* what;
        std::vector<unsigned char> file;
        bool taken;
    } cases[] = {
        {"piece part and one record", sealed(own, 12 * 9 + 20, user), true},
        {"piece part and one byte", sealed(own, 12 * 9 + 1, user), true},
        {"the piece part alone", sealed(own, 12 * 9, user), false},
        {"the header alone", sealed(own, 0, user), false},
        {"rotation off", sealed(other, 12 * 9 + 20, user), false},
        {"another player's", sealed(own, 12 * 9 + 20, "player-2"), false},
    };
    for (Case& c : cases) {
        EXPECT_EQ(SaveBody::Open(c.file, user, own) == nullptr, c.taken) << c.what;
    }
}

// Pairs cost the most because each record adds a 4-byte count to the 8 bytes per piece, and
// smaller groups mean more counts. Groups of one write nothing. The 36 pieces give 18 pairs of 20
// bytes, 360 bytes of records.
TEST(JigsawSaveBody, TheLargestSaveOfABoardFitsItsLimit) {
    // Every piece in a group of two: the most bytes a game of 6 x 6 writes.
    std::vector<JigsawConnectInfo> pairs;
    // Stepping x by 2 pairs columns 0 and 1, 2 and 3, 4 and 5, so each piece is used exactly once.
    for (int x = 0; x < 6; x += 2) {
        for (int y = 0; y < 6; ++y) pairs.push_back(Group({x, y}, {{x + 1, y}}));
    }
    EXPECT_EQ(SaveDataHead::kBytes + SaveBody::Compose(6, {}, pairs).size(),
              SaveBody::MaxPlainLength(6));
}

}  // namespace

// The tile-swap board: how the picture is cut and placed, the shuffle, swaps, hit tests and the
// save body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>

#include "FileBytes.h"
#include "LogCapture.h"
#include "PlayFixture.h"
#include "plat/graph/Sprite.h"
#include "play/mode1/PieceMgr.h"

namespace {

using Mode1::CPieceMgr;
using Mode1::Piece;
using Mode1::SaveItemData;
using plat::Point;
using plat::Rect;

using Board = playtest::Board<CPieceMgr>;

// Element k of the result is the id of the tile standing on cell k, so a solved board reads 0, 1,
// 2 and so on.
std::vector<int> IdsOf(const CPieceMgr& tiles) {
    return playtest::CellValues(tiles, &Mode1::Piece::id);
}

// Comparing a sorted copy with its own indexes catches a missing, repeated, negative or too large
// id in one pass: {2, 2, 0} sorts to {0, 2, 2} and fails at k = 1. An empty list passes, so this
// says nothing about how many tiles there are.
bool IsPermutation(const std::vector<int>& ids) {
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        if (sorted[k] != static_cast<int>(k)) return false;
    }
    return true;
}

// Cell k's place: the centre of column k % n, row k / n from the bottom, in frame points.
Point PlaceOf(int k, int n, float tile, float margin) {
    // The remainder and the division are done on whole numbers before the cast; a float division
    // would lose the row. Cell 7 of a 3 x 3 board with tile 100 and margin 8 is column 1, row 2,
    // so its centre is (158, 258).
    return Point((float(k % n) + 0.5f) * tile + margin, (float(k / n) + 0.5f) * tile + margin);
}

// Every cell's sprite stands at the cell's place and shows the part of the picture of its id.
void ExpectTilesInPlace(const CPieceMgr& tiles, int n, float tile, float margin) {
    // The position is checked against the cell index k and the texture against the id, so a swap
    // that moved only one of the two would show up here.
    for (int k = 0; k < tiles.GetCount(); ++k) {
        const Piece& cell = *tiles.GetCell(k);
        const int id = cell.id;
        EXPECT_EQ(cell.sprite->getPosition(), PlaceOf(k, n, tile, margin)) << "cell " << k;
        // Cells count rows from the bottom but texture rectangles count from the top of the
        // picture, hence the flip. With n = 3 and tile 100, id 0 is cut at y = (3 - 1 - 0) * 100 =
        // 200, the bottom row of the picture.
        EXPECT_EQ(cell.sprite->getTextureRect(),
                  Rect(float(id % n) * tile, float(n - 1 - id / n) * tile, tile, tile))
            << "tile " << id;
    }
}

TEST(PieceMgr, CutsTheTopLeftOfThePictureIntoTilesCentredInTheFrame) {
    // The tile is boardSide / n in whole points and the margin is half of frameSide - boardSide,
    // such as (632 - 600) / 2 = 16. In the 7 x 7 row the tiles cover only 7 * 42 = 294 points; the
    // 6 left over stay at the right and top, as the margin is still 8.
    const struct {
        int pictureSide, frameSide, boardSide, n;
        float tile, margin;
    } cases[] = {
        {300, 316, 300, 6, 50, 8},    // 6 x 6 at scale 1
        {600, 632, 600, 4, 150, 16},  // 4 x 4 at scale 2
        {320, 316, 300, 3, 100, 8},   // a larger picture: only its top-left 300 x 300
        {300, 316, 300, 7, 42, 8},    // 300 / 7 rounded down; the tiles start 8 in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " x " + std::to_string(c.n));
        Board board(c.pictureSide, c.frameSide);
        srand48(3);
        auto tiles = board.Make(c.boardSide, c.n);
        ASSERT_EQ(tiles->GetCount(), c.n * c.n);
        EXPECT_EQ(board.frame->getChildrenCount(), std::size_t(c.n * c.n));
        EXPECT_TRUE(IsPermutation(IdsOf(*tiles)));
        ExpectTilesInPlace(*tiles, c.n, c.tile, c.margin);
        // The manager has to go while the board still owns the frame; only then can the child
        // count show what its destructor removed.
        tiles.reset();
        EXPECT_EQ(board.frame->getChildrenCount(), 0u) << "the manager takes its tiles away";
    }
}

TEST(PieceMgr, AFreshOrRearrangedBoardIsNeverSolved) {
    Board board(300, 316);
    // With seed 15088 the first round of swaps on 3 x 3 happens to give back the picture.
    srand48(15088);
    // No Reset is called here, so the constructor itself has to reject the solved arrangement that
    // this seed runs into.
    auto fresh = board.Make(300, 3);
    EXPECT_FALSE(fresh->Win());
    EXPECT_TRUE(IsPermutation(IdsOf(*fresh)));
    ExpectTilesInPlace(*fresh, 3, 100, 8);
    // The small sizes are the hard ones: 2 x 2 has only 24 arrangements, so among 20000 seeds a
    // plain random shuffle would be expected to land on the solved one many times.
    for (int n : {2, 3, 4}) {
        auto tiles = board.Make(300, n);
        for (long seed = 1; seed <= 20000; ++seed) {
            srand48(seed);
            tiles->Reset();
            ASSERT_FALSE(tiles->Win()) << n << " x " << n << ", seed " << seed;
        }
        EXPECT_TRUE(IsPermutation(IdsOf(*tiles)));
    }
}

TEST(PieceMgr, TheShuffleIsTheSeededSequenceOfSwaps) {
    Board board(300, 316);
    srand48(11);
    auto first = board.Make(300, 4);
    // Seeding again right before the second board makes both constructors draw the same numbers.
    srand48(11);
    auto second = board.Make(300, 4);
    EXPECT_EQ(IdsOf(*first), IdsOf(*second));
    // There is no new seed here, so the draws continue from where the constructor stopped and give
    // another arrangement.
    second->Reset();
    EXPECT_NE(IdsOf(*first), IdsOf(*second));
}

TEST(PieceMgr, SwapTradesIdsAndSpritesAndKeepsEverySpriteOnItsCell) {
    Board board(300, 316);
    auto tiles = board.Make(300, 3);
    // The references stand for cells, not tiles: after the swap a is still cell 0. The ids and
    // sprite pointers are therefore copied first, to have the old values to compare with.
    Piece& a = *tiles->GetCell(0);
    Piece& b = *tiles->GetCell(7);
    a.savedZOrder = 5;
    const Point homeA = a.home;
    const int idA = a.id, idB = b.id;
    plat::Sprite* spriteA = a.sprite;
    plat::Sprite* spriteB = b.sprite;
    a.Swap(b);
    EXPECT_EQ(a.id, idB);
    EXPECT_EQ(b.id, idA);
    EXPECT_EQ(a.sprite, spriteB);
    EXPECT_EQ(b.sprite, spriteA);
    EXPECT_EQ(a.home, homeA) << "the place and saved state stay with the cell";
    EXPECT_EQ(a.savedZOrder, 5);
    ExpectTilesInPlace(*tiles, 3, 100, 8);
    // Swapping a cell with itself must change nothing; a still holds the id it got from b.
    a.Swap(a);
    EXPECT_EQ(a.id, idB);
    ExpectTilesInPlace(*tiles, 3, 100, 8);
}

TEST(PieceMgr, ATileCoversItsCellWithTheLowerLeftEdgesIncluded) {
    Board board(300, 316);
    auto tiles = board.Make(300, 6);
    // With 50-point tiles and a margin of 8 the board covers 8 up to, but not including, 308 on
    // both axes. x = 58 is the shared edge and belongs to cell 1, while 57.9 is still cell 0.
    // (300, 300) is column 5, row 5, which is cell 35.
    const struct {
        Point at;
        int cell;  // -1: none
    } cases[] = {{{33, 33}, 0},  {{8, 8}, 0},       {{58, 8}, 1},     {{57.9f, 57.9f}, 0},
                 {{308, 8}, -1}, {{7.9f, 100}, -1}, {{300, 300}, 35}, {{158, 308}, -1}};
    for (const auto& c : cases) {
        const Piece* hit = tiles->GetPiece(c.at);
        EXPECT_EQ(hit, c.cell < 0 ? nullptr : tiles->GetCell(c.cell)) << c.at.x << "," << c.at.y;
    }
    // Given a whole number, GetPiece searches by tile id wherever the shuffle put it; 36 is one
    // past the last id.
    for (int id = 0; id < 36; ++id) EXPECT_EQ(tiles->GetPiece(id)->id, id);
    EXPECT_EQ(tiles->GetPiece(36), nullptr);
}

TEST(PieceMgr, SaveAndLoadBringBackTheArrangement) {
    Board board(300, 316);
    srand48(5);
    auto tiles = board.Make(300, 4);
    std::vector<SaveItemData> items(16);
    ASSERT_TRUE(tiles->Save(items.data(), 16));
    // The refused call comes before the items are compared, so it must also leave the body written
    // by the good call as it was.
    EXPECT_FALSE(tiles->Save(items.data(), 15));
    const std::vector<int> saved = IdsOf(*tiles);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(items[k].id, saved[k]);

    tiles->Reset();
    // If the reshuffle gave back the same arrangement, the load below would prove nothing.
    ASSERT_NE(IdsOf(*tiles), saved);
    ASSERT_TRUE(tiles->Load(items.data(), 16));
    EXPECT_EQ(IdsOf(*tiles), saved);
    ExpectTilesInPlace(*tiles, 4, 75, 8);
}

TEST(PieceMgr, LoadOfADamagedBodyKeepsAPermutation) {
    Board board(300, 316);
    std::vector<int> reversed(9);
    // Filling through reverse iterators writes 0 at the end, giving 8, 7, ... 0.
    std::iota(reversed.rbegin(), reversed.rend(), 0);
    const struct {
        const char* what;
        std::vector<int> ids;
        int count;
        bool loaded;
    } cases[] = {
        {"reversed", reversed, 9, true},
        {"a count of another size", reversed, 8, false},
        {"an id past the last cell", {8, 7, 6, 9, 4, 3, 2, 1, 0}, 9, false},
        {"a negative id", {-1, 7, 6, 5, 4, 3, 2, 1, 0}, 9, false},
        {"an id twice", {2, 2, 0, 1, 3, 4, 5, 6, 7}, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        srand48(9);
        auto tiles = board.Make(300, 3);
        const std::vector<int> before = IdsOf(*tiles);
        std::vector<SaveItemData> items;
        for (int id : c.ids) items.push_back({id});
        EXPECT_EQ(tiles->Load(items.data(), c.count), c.loaded);
        EXPECT_TRUE(IsPermutation(IdsOf(*tiles)));
        ExpectTilesInPlace(*tiles, 3, 100, 8);
        // Only a wrong count has to leave the board exactly as it was. After a bad id the tiles
        // may have been partly rearranged, so there the test asks only for a permutation with the
        // sprites in place.
        if (c.count != 9) {
            EXPECT_EQ(IdsOf(*tiles), before) << "nothing moved";
        }
        // A body with an id twice is accepted, but no board can show it, so the exact ids are
        // compared only when the body is itself a permutation.
        if (c.loaded && IsPermutation(c.ids)) {
            EXPECT_EQ(IdsOf(*tiles), c.ids);
        }
    }
}

TEST(PieceMgr, WithoutAPictureOrACellTheBoardIsEmptyAndSolved) {
    Board board(300, 316);
    LogCapture log;
    std::vector<std::unique_ptr<CPieceMgr>> empty;
    // Three ways to get no tiles: a picture file that does not exist, zero cells per side, and no
    // frame to hang the sprites on.
    empty.push_back(std::make_unique<CPieceMgr>(board.frame.get(), 0, board.dir.path() + "none.jpg",
                                                300, 300, 4, 4));
    empty.push_back(board.Make(300, 0));
    empty.push_back(std::make_unique<CPieceMgr>(nullptr, 0, board.picture, 300, 300, 4, 4));
    for (auto& tiles : empty) {
        EXPECT_EQ(tiles->GetCount(), 0);
        EXPECT_TRUE(tiles->Win());
        EXPECT_EQ(tiles->GetPiece(Point(100, 100)), nullptr);
        tiles->Reset();
        SaveItemData item{0};
        EXPECT_FALSE(tiles->Load(&item, 1));
    }
    // The empty managers are still alive at this point, so the zero means that they never left a
    // sprite on the frame, not that they cleaned up.
    EXPECT_EQ(board.frame->getChildrenCount(), 0u);

    // A single cell is solved whatever happens; the shuffle leaves it.
    auto one = board.Make(300, 1);
    EXPECT_EQ(one->GetCount(), 1);
    EXPECT_TRUE(one->Win());
}

}  // namespace

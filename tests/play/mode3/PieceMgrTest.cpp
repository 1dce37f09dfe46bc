// The tile-rotation board: how the picture is cut and placed, the random turns, hit tests and
// the save body.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "FileBytes.h"
#include "PlayFixture.h"
#include "plat/graph/Sprite.h"
#include "play/mode3/PieceMgr.h"

namespace {

using Mode3::CPieceMgr;
using Mode3::SaveItemData;
using plat::Point;
using plat::Rect;

using Board = playtest::Board<CPieceMgr>;

// Checks the rotation board without a scene, by making a manager on a frame and reading its cells.
// Each tile keeps its cell and only its rotation changes, in quarter turns from 0 to 270, with the
// sprite turned to match; the board is won when all are 0. Reset turns the tiles at random, while
// Save and Load copy the rotations in cell order and refuse a wrong count. Seeds are set before
// the manager is made, since making it already draws turns.
std::vector<int> Rotations(const CPieceMgr& tiles) {
    return playtest::CellValues(tiles, &Mode3::Piece::rotation);
}

// Every sprite is turned as its tile says.
void ExpectSpritesTurned(const CPieceMgr& tiles) {
    for (int k = 0; k < tiles.GetCount(); ++k) {
        EXPECT_EQ(tiles.GetCell(k)->sprite->getRotation(), float(tiles.GetCell(k)->rotation))
            << "cell " << k;
    }
}

TEST(TileRotationBoard, CutsThePictureIntoTilesThatStayInTheirCellsAndNoneUpright) {
    // The tile is the board side divided by n in whole units, and the margin is half of what the
    // frame has over the board: (316 - 300) / 2 = 8. With n = 8 the tiles cover 8 * 37 = 296 of
    // 300, and the margin stays 8.
    const struct {
        int pictureSide, frameSide, boardSide, n;
        float tile, margin;
    } cases[] = {
        {300, 316, 300, 3, 100, 8},
        {600, 632, 600, 4, 150, 16},  // scale 2
        {300, 316, 300, 8, 37, 8},    // 300 / 8 rounded down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " x " + std::to_string(c.n));
        Board board(c.pictureSide, c.frameSide);
        srand48(5);
        auto tiles = board.Make(c.boardSide, c.n);
        ASSERT_EQ(tiles->GetCount(), c.n * c.n);
        EXPECT_EQ(board.frame->getChildrenCount(), std::size_t(c.n * c.n));
        for (int k = 0; k < tiles->GetCount(); ++k) {
            const Mode3::Piece& tile = *tiles->GetCell(k);
            const int r = k / c.n, col = k % c.n;
            // Row 0 is the bottom row on screen but is cut from the largest texture y. For n = 3,
            // cell 0 is centred at (58, 58) and shows the part at (0, 200).
            EXPECT_EQ(tile.sprite->getPosition(), Point((float(col) + 0.5f) * c.tile + c.margin,
                                                        (float(r) + 0.5f) * c.tile + c.margin))
                << "cell " << k;
            EXPECT_EQ(tile.sprite->getTextureRect(),
                      Rect(float(col) * c.tile, float(c.n - 1 - r) * c.tile, c.tile, c.tile))
                << "cell " << k;
            EXPECT_TRUE(tile.rotation == 90 || tile.rotation == 180 || tile.rotation == 270)
                << "cell " << k << " stands at " << tile.rotation;
        }
        ExpectSpritesTurned(*tiles);
        // The manager goes first, while the frame still lives, so the frame can be asked whether
        // any tile is left on it.
        tiles.reset();
        EXPECT_EQ(board.frame->getChildrenCount(), 0u) << "the manager takes its tiles away";
    }
}

TEST(TileRotationBoard, RandomTurnsEveryTileFurtherAndNeverLeavesTheBoardSolved) {
    Board board(300, 316);
    // A single tile is the hardest case: standing at 90 and turned by 270 it would be upright, and
    // the board solved.
    for (int n : {1, 2, 3}) {
        auto tiles = board.Make(300, n);
        const std::vector<SaveItemData> upright(std::size_t(n * n), SaveItemData{0});
        for (long seed = 1; seed <= 3000; ++seed) {
            srand48(seed);
            // Starts from the already turned board, where single tiles may come upright, so only
            // the whole board is checked. The second Reset below starts from all zeros.
            tiles->Reset();
            ASSERT_FALSE(tiles->Win()) << n << " x " << n << ", seed " << seed;
            // From the solved board one pass turns every tile away, never leaving one upright.
            ASSERT_TRUE(tiles->Load(upright.data(), n * n));
            tiles->Reset();
            for (int turn : Rotations(*tiles)) {
                ASSERT_TRUE(turn == 90 || turn == 180 || turn == 270) << "seed " << seed;
            }
        }
        ExpectSpritesTurned(*tiles);
    }
}

TEST(TileRotationBoard, FindsTheTileUnderAPointWhateverItsTurn) {
    Board board(300, 316);
    srand48(9);
    auto tiles = board.Make(300, 3);
    // With tiles of 100 and a margin of 8, the cell is (x - 8) / 100 across and the same upwards:
    // (158, 258) is column 1, row 2, cell 7. The board ends at 308, so y = 312 lies on the frame.
    const struct {
        Point at;
        int cell;  // -1: none
    } cases[] = {
        {Point(58, 58), 0},  {Point(9, 9), 0},    {Point(307, 307), 8},  {Point(158, 58), 1},
        {Point(58, 158), 3}, {Point(4, 100), -1}, {Point(100, 312), -1}, {Point(158, 258), 7},
    };
    for (const auto& c : cases) {
        const Mode3::Piece* hit = tiles->GetPiece(c.at);
        EXPECT_EQ(hit, c.cell < 0 ? nullptr : tiles->GetCell(c.cell)) << c.at.x << "," << c.at.y;
    }
}

TEST(TileRotationBoard, SavesAndRestoresTheTurnsAndTheSprites) {
    Board board(300, 316);
    srand48(11);
    auto tiles = board.Make(300, 3);
    std::vector<SaveItemData> items(9);
    ASSERT_TRUE(tiles->Save(items.data(), 9));
    EXPECT_FALSE(tiles->Save(items.data(), 8));
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(items[std::size_t(k)].rotation, tiles->GetCell(k)->rotation);

    const std::vector<SaveItemData> stored = {{0},   {90},  {180}, {270}, {0},
                                              {270}, {180}, {90},  {0}};
    ASSERT_TRUE(tiles->Load(stored.data(), 9));
    EXPECT_EQ(Rotations(*tiles), (std::vector<int>{0, 90, 180, 270, 0, 270, 180, 90, 0}));
    ExpectSpritesTurned(*tiles);
    // The array holds nine items, so a count of 10 has to be refused before any item is read.
    EXPECT_FALSE(tiles->Load(stored.data(), 10));
}

TEST(TileRotationBoard, ATurnNoQuarterTurnReachesRefusesTheWholeRestore) {
    Board board(300, 316);
    srand48(13);
    auto tiles = board.Make(300, 2);
    const std::vector<int> fresh = Rotations(*tiles);
    // 360 and 450 would look like 0 and 90 on screen, but only the four stored values 0, 90, 180
    // and 270 are accepted.
    for (std::int32_t bad : {45, 360, -90, 91, 450, 2147483647}) {
        SCOPED_TRACE(bad);
        // The bad turn comes third, after two good ones. A fresh board has no upright tile, so the
        // 0 for cell 1 would show if tiles were turned while checking.
        const std::vector<SaveItemData> stored = {{90}, {0}, {bad}, {180}};
        EXPECT_FALSE(tiles->Load(stored.data(), 4));
        EXPECT_EQ(Rotations(*tiles), fresh) << "no tile is turned before the check";
        ExpectSpritesTurned(*tiles);
    }
}

TEST(TileRotationBoard, APictureThatCannotBeLoadedGivesAnEmptySolvedBoard) {
    Board board(300, 316);
    CPieceMgr tiles(board.frame.get(), 0, board.dir.path() + "missing.jpg", 300, 300, 3, 3);
    EXPECT_EQ(tiles.GetCount(), 0);
    EXPECT_TRUE(tiles.Win());
    // With no tiles the board always counts as solved, so Reset must return without waiting for an
    // unsolved one.
    tiles.Reset();
    EXPECT_TRUE(tiles.Win()) << "an empty board is left as it is";
    EXPECT_EQ(tiles.GetPiece(Point(58, 58)), nullptr);
    std::vector<SaveItemData> items(9);
    EXPECT_FALSE(tiles.Save(items.data(), 9));
    EXPECT_EQ(board.frame->getChildrenCount(), 0u);
}

}  // namespace

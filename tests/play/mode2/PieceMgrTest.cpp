// The sliding-tile board: how the picture is cut and placed, the gap, the even shuffle, the
// slide direction, the numbers and the save body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "FileBytes.h"
#include "PlayFixture.h"
#include "UiFixture.h"
#include "plat/graph/Sprite.h"
#include "play/mode2/PieceMgr.h"
#include "ui/Label.h"

namespace {

using Mode2::CPieceMgr;
using Mode2::Piece;
using Mode2::SaveItemData;
using plat::Point;
using plat::Rect;

using Board = playtest::Board<CPieceMgr>;

// The UI world at scale 1, for the digit atlas of the numbers.
class SlidingPieceMgr : public uitest::UiTest {};

// Cell 0 is the top left here and rows run downwards, so the last element is the bottom right
// cell, where the gap belongs.
std::vector<int> IdsOf(const CPieceMgr& tiles) {
    return playtest::CellValues(tiles, &Mode2::Piece::id);
}

// Brings the board to the given ids through the save-body restore.
void Arrange(CPieceMgr& tiles, const std::vector<int>& ids) {
    std::vector<SaveItemData> items;
    for (int id : ids) items.push_back({id});
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but carries on
    // with the board as it is.
    ASSERT_TRUE(tiles.Load(items.data(), int(items.size())));
}

std::vector<int> Solved(int count) {
    std::vector<int> ids(std::size_t(count), 0);
    for (int k = 0; k < count; ++k) ids[std::size_t(k)] = k;
    return ids;
}

// Whether ids is a permutation of 0 .. size - 1 made of an even number of swaps.
bool IsEvenPermutation(std::vector<int> ids) {
    // Sorts its own copy by sending the id at k to its home cell, and counts the swaps. {1, 2, 0}
    // goes to {2, 1, 0} and then {0, 1, 2}: two swaps, so even. Evenness matters because, with the
    // gap in its home corner, slides can only reach even arrangements.
    int swaps = 0;
    for (std::size_t k = 0; k < ids.size(); ++k) {
        while (ids[k] != int(k)) {
            const int id = ids[k];
            // The range test must come first, as the id is then used as an index. If the home cell
            // already holds the same id, it is there twice, and swapping the two equal values
            // would loop forever.
            if (id < 0 || id >= int(ids.size()) || ids[std::size_t(id)] == id) return false;
            std::swap(ids[k], ids[std::size_t(id)]);
            ++swaps;
        }
    }
    return swaps % 2 == 0;
}

TEST_F(SlidingPieceMgr, CutsThePictureFromTheTopRowDownAndHidesTheBottomRightTileAsTheGap) {
    // The rows cover different tile sizes and margins: 30-point tiles with a margin of 4, 50 with
    // 5, and 60 with no margin at all.
    const struct {
        int frameSide, boardSide, n;
    } cases[] = {{128, 120, 3}, {128, 120, 4}, {310, 300, 6}, {300, 300, 5}};
    for (const auto& c : cases) {
        Board board(c.boardSide, c.frameSide);
        const auto tiles = board.Make(c.boardSide, c.n);
        ASSERT_EQ(tiles->GetCount(), c.n * c.n);
        // The constructor shuffles, so the board is put in order first; then cell k holds tile k
        // and one index serves for both place and picture.
        Arrange(*tiles, Solved(c.n * c.n));
        const float w = float(c.boardSide / c.n), margin = float(c.frameSide - c.boardSide) / 2;
        for (int k = 0; k < tiles->GetCount(); ++k) {
            const Piece& cell = *tiles->GetCell(k);
            // Row r counts from the top, which fits the texture as it is, but the frame's y runs
            // upwards and needs the flip. With n = 3, w = 40 and margin 4, cell 0 is centred at y
            // = 2.5 * 40 + 4 = 104 and cell 8 at 24.
            const int r = k / c.n, col = k % c.n;
            EXPECT_EQ(cell.sprite->getPosition(),
                      Point((float(col) + 0.5f) * w + margin, (float(c.n - r) - 0.5f) * w + margin))
                << "n " << c.n << " cell " << k;
            EXPECT_EQ(cell.sprite->getTextureRect(), Rect(float(col) * w, float(r) * w, w, w));
            EXPECT_EQ(cell.sprite->getParent(), board.frame.get());
            EXPECT_EQ(cell.sprite->isVisible(), k != c.n * c.n - 1) << "only the gap is hidden";
            ASSERT_NE(cell.label, nullptr);
            EXPECT_EQ(cell.label->GetVal(), k + 1);
            EXPECT_EQ(cell.label->getParent(), cell.sprite);
            // The label is a child of the sprite, so this is the middle of the tile in the
            // sprite's own coordinates, wherever the tile stands.
            EXPECT_EQ(cell.label->getPosition(), Point(w / 2, w / 2));
            EXPECT_FALSE(cell.label->isVisible()) << "numbers start hidden";
        }
    }
}

TEST_F(SlidingPieceMgr, EveryShuffleIsUnsolvedEvenAndLeavesTheGapHome) {
    for (int n = 3; n <= 6; ++n) {
        Board board(120, 128);
        auto tiles = board.Make(120, n);
        const int gap = n * n - 1;
        std::set<std::vector<int>> seen;
        for (long seed = 1; seed <= 40; ++seed) {
            srand48(seed);
            // Odd seeds reshuffle whatever the last round left, with the gap at home; even seeds
            // start with the gap one cell to the left, which Reset has to bring back.
            if (seed % 2) {
                tiles->Reset();
            } else {
                // A board left in play (gap away from home) must be reshuffled as well.
                std::vector<int> away = Solved(n * n);
                std::swap(away[std::size_t(gap)], away[std::size_t(gap - 1)]);
                Arrange(*tiles, away);
                tiles->Reset();
            }
            const std::vector<int> ids = IdsOf(*tiles);
            EXPECT_FALSE(tiles->Win()) << "n " << n << " seed " << seed;
            EXPECT_EQ(ids.back(), gap) << "n " << n << " seed " << seed;
            EXPECT_TRUE(IsEvenPermutation(ids)) << "n " << n << " seed " << seed;
            EXPECT_FALSE(tiles->GetCell(gap)->sprite->isVisible());
            seen.insert(ids);
        }
        // Forty seeds may repeat an arrangement now and then, so the limit leaves some room while
        // still failing a shuffle that ignores the seed.
        EXPECT_GT(seen.size(), 30u) << "the shuffle follows the draws, n " << n;
    }
}

TEST_F(SlidingPieceMgr, RandomOfThreeAlwaysRotatesAndLargerOnesVary) {
    Board board(120, 128);
    auto tiles = board.Make(120, 3);
    for (long seed = 1; seed <= 30; ++seed) {
        // Random works on the present arrangement, so the board is solved again before each call
        // to make the results comparable.
        Arrange(*tiles, Solved(9));
        srand48(seed);
        tiles->Random(3);
        // Three cells have only two even arrangements besides the solved one, both rotations. The
        // expected one is the same for each seed, so no draw may affect it.
        EXPECT_EQ(IdsOf(*tiles), (std::vector<int>{1, 2, 0, 3, 4, 5, 6, 7, 8})) << seed;
    }
    for (int k : {0, 1}) {
        Arrange(*tiles, Solved(9));
        tiles->Random(k);
        EXPECT_TRUE(tiles->Win()) << "nothing to shuffle in " << k << " cells";
    }
    std::set<std::vector<int>> seen;
    for (long seed = 1; seed <= 30; ++seed) {
        Arrange(*tiles, Solved(9));
        srand48(seed);
        // Only the first six cells may take part; the comparison of the tail shows that 6, 7 and
        // 8, the gap among them, keep their places.
        tiles->Random(6);
        const std::vector<int> ids = IdsOf(*tiles);
        EXPECT_TRUE(IsEvenPermutation(ids)) << seed;
        EXPECT_EQ(std::vector<int>(ids.begin() + 6, ids.end()), (std::vector<int>{6, 7, 8}));
        seen.insert(ids);
    }
    EXPECT_GT(seen.size(), 10u);
}

TEST_F(SlidingPieceMgr, RightCarriesOneTileForwardAndMovesTheOthersBack) {
    // The tile on cell start goes count cells forward and each tile it passes moves one back. For
    // {1, 3} tile 1 ends on cell 4, and 2, 3 and 4 move to cells 1, 2 and 3. The count is a number
    // of steps, not of cells, so 8 already spans all nine, and 0 changes nothing.
    const struct {
        int start, count;
        std::vector<int> ids;
    } cases[] = {
        {0, 1, {1, 0, 2, 3, 4, 5, 6, 7, 8}},
        {1, 3, {0, 2, 3, 4, 1, 5, 6, 7, 8}},
        {0, 8, {1, 2, 3, 4, 5, 6, 7, 8, 0}},
        {4, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    Board board(120, 128);
    auto tiles = board.Make(120, 3);
    for (const auto& c : cases) {
        Arrange(*tiles, Solved(9));
        tiles->Right(c.start, c.count);
        EXPECT_EQ(IdsOf(*tiles), c.ids) << c.start << " " << c.count;
        // The sprites still stand on their cells: cell 0 top left, 40-point tiles, 4 margin.
        EXPECT_EQ(tiles->GetCell(c.start)->sprite->getPosition(),
                  Point(4 + 40 * (c.start % 3) + 20.0f, 4 + 40 * (2 - c.start / 3) + 20.0f));
    }
}

TEST_F(SlidingPieceMgr, TheSlideGoesTheMainWayFromStartToEndWithTiesHorizontal) {
    Board board(120, 128);
    auto tiles = board.Make(120, 3);
    // Cell k's centre; rows from the top, frame y upwards.
    auto centre = [](int k) {
        return Point(4 + 40 * (k % 3) + 20.0f, 4 + 40 * (2 - k / 3) + 20.0f);
    };
    // The longer axis decides: (12, -11) goes right and (-11, 12) goes up. On a tie the sign of x
    // decides, and no movement at all counts as left, as does (0.9, -0.9), which is under one
    // point on both axes. A slide off the board gives no piece and does not wrap into the next
    // row.
    const struct {
        int from;
        Point move;
        int expected;  // -1: none
    } cases[] = {
        {4, Point(15, 0), 5},       {4, Point(-15, 0), 3},     {4, Point(0, 15), 1},
        {4, Point(0, -15), 7},      {4, Point(12, -11), 5},    {4, Point(-11, 12), 1},
        {4, Point(6, 6), 5},        {4, Point(-6, 6), 3},      {4, Point(0, 0), 3},
        {4, Point(0.9f, -0.9f), 3}, {4, Point(0.5f, 1.5f), 1}, {3, Point(-15, 0), -1},
        {5, Point(15, 0), -1},      {1, Point(0, 15), -1},     {7, Point(0, -15), -1},
        {2, Point(15, 1), -1},      {6, Point(-15, 0), -1},    {8, Point(-15, 0), 7},
        {0, Point(0, -30), 3},
    };
    for (const auto& c : cases) {
        // The start is off the cell's centre to prove that the direction is measured from start to
        // end. For (-6, 6) the end lies at (-3, 4) from the centre, which would mean up, yet the
        // answer has to be the cell to the left.
        const Point start = centre(c.from) + Point(3, -2);
        const Piece* got = tiles->GetSlidePiece(start, start + c.move);
        const Piece* want = c.expected < 0 ? nullptr : tiles->GetCell(c.expected);
        EXPECT_EQ(got, want) << "from " << c.from << " by " << c.move.x << "," << c.move.y;
    }
    // The point (1, 1) is in the 4-point margin, outside every tile, so there is nothing to slide
    // from.
    EXPECT_EQ(tiles->GetSlidePiece(Point(1, 1), Point(60, 1)), nullptr) << "no cell under start";
}

TEST_F(SlidingPieceMgr, NeighboursShareASideAndRowsDoNotWrap) {
    Board board(120, 128);
    auto tiles = board.Make(120, 3);
    // Cells 2 and 3 follow each other by index, but one ends the top row and the other starts the
    // next. A cell is not its own neighbour, and 0 and 6 are two rows apart.
    const struct {
        int a, b;
        bool neighbours;
    } cases[] = {{0, 1, true},  {1, 0, true},  {0, 3, true},  {7, 4, true},  {2, 3, false},
                 {3, 2, false}, {5, 6, false}, {0, 4, false}, {4, 4, false}, {0, 6, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(tiles->IsNeighbor(tiles->GetCell(c.a), tiles->GetCell(c.b)), c.neighbours)
            << c.a << " " << c.b;
    }
}

TEST_F(SlidingPieceMgr, NumbersShowForEveryTileButTheGapAndTravelWithTheirTiles) {
    Board board(120, 128);
    auto tiles = board.Make(120, 4);
    tiles->ShowSeqNo(true);
    for (int k = 0; k < 16; ++k) {
        const Piece& cell = *tiles->GetCell(k);
        EXPECT_EQ(cell.label->isVisible(), k != 15) << k;
        // Cell k holds the number of tile k, on tile k's sprite wherever that stands.
        EXPECT_EQ(cell.label->getParent(), tiles->GetPiece(k)->sprite) << k;
    }
    // The first swap trades two ordinary tiles, the second moves the gap. In both cases the label
    // object stays listed under its number while its parent sprite goes to another cell.
    tiles->GetCell(0)->Swap(*tiles->GetCell(5));
    tiles->GetCell(14)->Swap(*tiles->GetCell(15));
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(tiles->GetCell(k)->label->getParent(), tiles->GetPiece(k)->sprite) << k;
        EXPECT_EQ(tiles->GetCell(k)->label->GetVal(), k + 1);
    }
    tiles->ShowSeqNo(false);
    for (int k = 0; k < 16; ++k) EXPECT_FALSE(tiles->GetCell(k)->label->isVisible()) << k;
}

TEST_F(SlidingPieceMgr, SavesAndRestoresTheIdsAndRefusesBodiesThatDoNotFit) {
    Board board(120, 128);
    auto tiles = board.Make(120, 3);
    srand48(5);
    tiles->Reset();
    const std::vector<int> shuffled = IdsOf(*tiles);
    std::vector<SaveItemData> items(9);
    ASSERT_TRUE(tiles->Save(items.data(), 9));
    EXPECT_FALSE(tiles->Save(items.data(), 8));
    tiles->Reset();
    ASSERT_TRUE(tiles->Load(items.data(), 9));
    EXPECT_EQ(IdsOf(*tiles), shuffled);
    // The size must match exactly, so one item too many is refused just as one too few is by Save.
    EXPECT_FALSE(tiles->Load(items.data(), 10));
    // The count is right again and the valid ids are 0 to 8, so the refusal can only come from
    // this id.
    items[4].id = 9;
    EXPECT_FALSE(tiles->Load(items.data(), 9)) << "an id no cell holds";
    std::vector<int> ids = IdsOf(*tiles);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, Solved(9)) << "a refused restore still leaves every tile once";
}

TEST_F(SlidingPieceMgr, AMissingPictureLeavesAnEmptyBoardThatNothingShuffles) {
    Board board(120, 128);
    // Built by hand rather than through Make, because the path has to name a picture that does not
    // exist.
    CPieceMgr tiles(board.frame.get(), 0, board.dir.path() + "missing.jpg", 120, 120, 4, 4);
    EXPECT_EQ(tiles.GetCount(), 0);
    // With no tile out of place an empty board counts as won. The calls that follow must each cope
    // with having no cells.
    EXPECT_TRUE(tiles.Win());
    tiles.Reset();
    tiles.ShowSeqNo(true);
    EXPECT_EQ(tiles.GetPiece(Point(64, 64)), nullptr);
    EXPECT_EQ(tiles.GetSlidePiece(Point(64, 64), Point(0, 64)), nullptr);
    EXPECT_TRUE(board.frame->getChildren().empty());
}

TEST_F(SlidingPieceMgr, DestroyingTheManagerTakesEveryTileOffTheFrame) {
    Board board(120, 128);
    // The manager is destroyed as soon as it is built, while the frame lives on, so any sprite
    // still attached afterwards was left behind by it.
    board.Make(120, 5).reset();
    EXPECT_TRUE(board.frame->getChildren().empty());
}

}  // namespace

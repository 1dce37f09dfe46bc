// The sliding-tile scene at scale 1 with real touches through the dispatcher: slides into the
// gap and drags that slide nothing, the numbers, the finish, rearranging and the save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "FileBytes.h"
#include "PlayFixture.h"
#include "plat/graph/Sprite.h"
#include "plat/input/TouchDispatcher.h"
#include "play/mode2/PlayScene.h"
#include "ui/Label.h"

namespace {

using Mode2::CPlayScene;
using plat::Point;

// Plays the sliding board through touches in screen units and checks it by the ids in its cells.
// Four tiles of 75 a side start at (10, 90), with cell 0 top left and cell 15 bottom right, and
// the highest id is the gap. A slide swaps the ids of two neighbouring cells, so tests keep an
// expected list, swap it the same way and compare. Stored games are written before the scene is
// made, because it reads its save while starting.
class SlidingTest : public playtest::SceneTest<CPlayScene, PlayMode::Sliding> {
protected:
    static std::vector<int> Ids(const CPlayScene& scene) {
        return playtest::CellValues(scene.GetPieceMgr(), &Mode2::Piece::id);
    }
    // The gap is the piece with the highest id, 15 on a 4 x 4 board, and the result is the cell
    // holding it now. If that id were missing, the result would be the cell count, which is no
    // valid cell.
    static int GapCell(const CPlayScene& scene) {
        const std::vector<int> ids = Ids(scene);
        return int(std::find(ids.begin(), ids.end(), int(ids.size()) - 1) - ids.begin());
    }
    // A finger down and up again at the same point.
    static void Press(const Point& at) {
        plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
        touches.handleTouchBegan(1, at);
        touches.handleTouchEnded(1, at);
    }
    std::string SaveFilePath(int extra = 0) const {
        return SaveDir() + "2_" + std::to_string(extra) + "_4_3.sav";
    }
    bool ReadSave(std::vector<int>& ids, int& seconds) const {
        return ReadSaveAt(SaveFilePath(), ids, seconds);
    }
    // A stored game one slide from solved: tile 14 in the bottom-right cell, the gap beside it.
    void StoreOneSlideFromSolved(int seconds) {
        // Starts from the solved order and swaps the last two, giving 0 to 13, then 15, 14. Call
        // it before Make.
        std::vector<int> ids(16);
        for (int k = 0; k < 16; ++k) ids[std::size_t(k)] = k;
        std::swap(ids[14], ids[15]);
        SaveDataHead head = ChosenHeader();
        head.seconds = seconds;
        WriteBytes(SaveFilePath(), SealedSave(head, ids));
    }
};

TEST_F(SlidingTest, ATileBesideTheGapDraggedTowardsItSlidesInAndCountsOneMove) {
    CPlayScene* scene = Make();
    ASSERT_EQ(GapCell(*scene), 15) << "a new game starts with the gap home";
    std::vector<int> expected = Ids(*scene);
    clearSounds();
    // The finger goes from the tile to the gap. Afterwards cell 15 holds the tile and cell 14 the
    // gap, so a later drag starting at cell 14 would grab the gap.
    Drag(CentreOf(*scene, 14), CentreOf(*scene, 15));
    std::swap(expected[14], expected[15]);
    EXPECT_EQ(Ids(*scene), expected);
    EXPECT_EQ(scene->GetMoves(), 1);
    EXPECT_EQ(Effects("slide.wav"), 1);
    // CentreOf goes by cell, so this is the gap's own hidden sprite, which has moved to cell 14 at
    // (197.5, 127.5).
    EXPECT_EQ(CentreOf(*scene, 14), Point(10 + 75 * 2 + 37.5f, 90 + 37.5f));
    EXPECT_FALSE(scene->GetPieceMgr().GetCell(14)->sprite->isVisible());

    // The gap is now cell 14: none of these drags slides anything, each still plays the sound.
    const struct {
        const char* what;
        int cell;
        Point by;
    } still[] = {
        {"two cells away, towards the gap", 12, Point(75, 0)},
        {"diagonal to the gap", 9, Point(0, -75)},
        {"beside the gap, away from it", 15, Point(75, 0)},
        {"above the gap, upwards", 10, Point(0, 75)},
        {"beside the gap, mostly sideways", 10, Point(40, -30)},
        {"beside the gap, dragged the other way", 13, Point(-75, 0)},
    };
    for (const auto& c : still) {
        // Cleared on each pass, so the single sound counted below belongs to this drag.
        clearSounds();
        Drag(CentreOf(*scene, c.cell), CentreOf(*scene, c.cell) + c.by);
        EXPECT_EQ(Ids(*scene), expected) << c.what;
        EXPECT_EQ(scene->GetMoves(), 1) << c.what;
        EXPECT_EQ(Effects("slide.wav"), 1) << c.what;
    }
    // Cell 13 was dragged last, so its sprite shows whether a tile that did not slide returns to
    // its centre, (122.5, 127.5).
    EXPECT_EQ(CentreOf(*scene, 13), Point(10 + 75 + 37.5f, 90 + 37.5f)) << "put back on its cell";
}

TEST_F(SlidingTest, APressWithoutMovingSlidesFromTheTouchPointTowardsTheTileCentre) {
    CPlayScene* scene = Make();
    // Moves the gap off the corner so that tiles lie on both sides of it and above it. This is
    // move 1, so the presses that slide below count 2, 3 and 4.
    Drag(CentreOf(*scene, 14), CentreOf(*scene, 15));
    ASSERT_EQ(GapCell(*scene), 14);
    // The gap is right of tile 13: near its right edge the way is leftwards, nothing slides.
    Press(CentreOf(*scene, 13) + Point(35, 0));
    EXPECT_EQ(GapCell(*scene), 14);
    EXPECT_EQ(scene->GetMoves(), 1);
    // Near its left edge the way is rightwards, into the gap.
    Press(CentreOf(*scene, 13) + Point(-35, 0));
    EXPECT_EQ(GapCell(*scene), 13);
    EXPECT_EQ(scene->GetMoves(), 2);
    // The gap is left of tile 14 now: grabbed near its right edge and let go, it slides left.
    Press(CentreOf(*scene, 14) + Point(35, 2));
    EXPECT_EQ(GapCell(*scene), 14);
    EXPECT_EQ(scene->GetMoves(), 3);
    // Near the top edge of tile 10, above the gap, the way is downwards.
    Press(CentreOf(*scene, 10) + Point(3, 30));
    EXPECT_EQ(GapCell(*scene), 10);
    EXPECT_EQ(scene->GetMoves(), 4);
}

TEST_F(SlidingTest, TheGapCannotBeDragged) {
    CPlayScene* scene = Make();
    const std::vector<int> start = Ids(*scene);
    clearSounds();
    // Cells 14 and 11 are the two neighbours of the corner, so both drags would be valid slides if
    // the gap could be lifted.
    Drag(CentreOf(*scene, 15), CentreOf(*scene, 14));
    Drag(CentreOf(*scene, 15), CentreOf(*scene, 11));
    EXPECT_EQ(Ids(*scene), start);
    EXPECT_EQ(scene->GetMoves(), 0);
    EXPECT_EQ(Effects("slide.wav"), 0) << "no tile was lifted";
    EXPECT_EQ(CentreOf(*scene, 15), Point(10 + 75 * 3 + 37.5f, 90 + 37.5f));
}

TEST_F(SlidingTest, NumbersShowOnlyWithTheOptionAndFollowTheirTiles) {
    for (int extra : {0, 1}) {
        Choose(PlayMode::Sliding, 4, 3, extra);
        CPlayScene* scene = Make();
        // Two slides put tiles in new cells, so a label that stayed behind with its old sprite
        // would show up below.
        Drag(CentreOf(*scene, 14), CentreOf(*scene, 15));
        Drag(CentreOf(*scene, 10), CentreOf(*scene, 14));
        const Mode2::CPieceMgr& tiles = scene->GetPieceMgr();
        for (int id = 0; id < 16; ++id) {
            // Labels are looked up by id, not by where the tile is. If cell 10 started with id 4,
            // that tile is now in cell 14: GetCell(4)->label still reads 5, but its parent must be
            // the sprite of cell 14.
            const CLabel* label = tiles.GetCell(id)->label;
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetVal(), id + 1);
            // The gap's label, 16, stays hidden even with the option on.
            EXPECT_EQ(label->isVisible(), extra != 0 && id != 15) << "extra " << extra << " " << id;
            const Mode2::Piece* holder = nullptr;
            for (int k = 0; k < 16; ++k) {
                if (tiles.GetCell(k)->id == id) holder = tiles.GetCell(k);
            }
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(label->getParent(), holder->sprite) << "tile " << id;
        }
        // Ends this scene before the next pass chooses the other option and makes a new one.
        plat::Director::instance().end();
    }
}

TEST_F(SlidingTest, ResumingRestoresTheBoardAndSecondsAndTheLastSlideFinishesWithTheGapFilled) {
    StoreOneSlideFromSolved(40);
    CPlayScene* scene = Make();
    std::vector<int> stored(16);
    for (int k = 0; k < 16; ++k) stored[std::size_t(k)] = k;
    std::swap(stored[14], stored[15]);
    ASSERT_EQ(Ids(*scene), stored);
    EXPECT_EQ(scene->GetSeconds(), 40);
    // Seconds come back from the file, but the move count starts again from 0.
    EXPECT_EQ(scene->GetMoves(), 0);

    clearSounds();
    // Tile 14 goes left from cell 15 into the gap, which puts every id on its own cell.
    Drag(CentreOf(*scene, 15), CentreOf(*scene, 14));
    ASSERT_TRUE(scene->GetPieceMgr().Win());
    EXPECT_EQ(scene->GetMoves(), 1);
    EXPECT_TRUE(playtest::ShowsFrame(scene, "GreatJob"));
    EXPECT_EQ(Effects("victory.mp3"), 1);
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
    EXPECT_TRUE(scene->GetPieceMgr().GetCell(15)->sprite->isVisible())
        << "the bottom-right part fills the gap at the finish";

    clearSounds();
    tap(Point(45, 465));
    EXPECT_EQ(clicks(), 0) << "the rearrange button is off";
    EXPECT_TRUE(scene->GetPieceMgr().Win());
    // Going to the background saves a running game, so here it would bring the deleted file back
    // if the win were ignored.
    CGData::Instance()->SetEnterBackGround(true);
    CGData::Instance()->SetEnterBackGround(false);
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath())) << "a won game is not saved";
}

// The stored board is well formed but already won, so it is not played on: the new shuffle has the
// gap home and the clock at 0 instead of 40.
TEST_F(SlidingTest, AStoredSolvedBoardIsReshuffledAndItsSecondsDropped) {
    std::vector<int> solved(16);
    for (int k = 0; k < 16; ++k) solved[std::size_t(k)] = k;
    SaveDataHead head = ChosenHeader();
    head.seconds = 40;
    WriteBytes(SaveFilePath(), SealedSave(head, solved));
    CPlayScene* scene = Make();
    EXPECT_FALSE(scene->GetPieceMgr().Win());
    EXPECT_EQ(GapCell(*scene), 15);
    EXPECT_EQ(scene->GetSeconds(), 0);
}

TEST_F(SlidingTest, GoingToTheBackgroundSavesTheIdsAndSeconds) {
    CPlayScene* scene = Make();
    Drag(CentreOf(*scene, 11), CentreOf(*scene, 15));
    // Slightly over two seconds, so the clock has surely passed 2 and is well short of 3.
    frames(2.05f);
    CGData::Instance()->SetEnterBackGround(true);
    CGData::Instance()->SetEnterBackGround(false);
    std::vector<int> ids;
    int seconds = -1;
    ASSERT_TRUE(ReadSave(ids, seconds));
    EXPECT_EQ(ids, Ids(*scene));
    EXPECT_EQ(GapCell(*scene), 11);
    EXPECT_EQ(seconds, 2);
    EXPECT_EQ(ReadBytes(SaveFilePath()).size(), SaveFile::FileLength(88));
}

TEST_F(SlidingTest, RearrangingBringsTheGapHomeWithANewSolvableShuffleAndKeepsTheMoves) {
    CPlayScene* scene = Make();
    Drag(CentreOf(*scene, 14), CentreOf(*scene, 15));
    Drag(CentreOf(*scene, 10), CentreOf(*scene, 14));
    // The gap must be away from home here, or finding it in cell 15 after the tap would prove
    // nothing.
    ASSERT_EQ(GapCell(*scene), 10);
    frames(2.05f);
    ASSERT_EQ(scene->GetSeconds(), 2);
    clearSounds();
    tap(Point(45, 465));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(GapCell(*scene), 15);
    EXPECT_FALSE(scene->GetPieceMgr().Win());
    EXPECT_EQ(scene->GetSeconds(), 0);
    EXPECT_EQ(scene->GetMoves(), 2);
    // Even: count the swaps that sort the ids.
    std::vector<int> ids = Ids(*scene);
    int swaps = 0;
    // Each swap sends one id to its own cell: 1 2 0 becomes 2 1 0, then 0 1 2, two swaps. Every
    // slide is one swap with the gap, and the gap needs an even number of slides to get back to
    // its corner, so with the gap home only an even order can be solved.
    for (std::size_t k = 0; k < ids.size(); ++k) {
        while (ids[k] != int(k)) std::swap(ids[k], ids[std::size_t(ids[k])]), ++swaps;
    }
    EXPECT_EQ(swaps % 2, 0);
}

}  // namespace

// The tile-swap scene at scale 1 with real touches through the dispatcher: drags and moves,
// the finish sequence, rearranging, and its save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "FileBytes.h"
#include "LogCapture.h"
#include "PlayFixture.h"
#include "plat/graph/Sprite.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/system/AtomicFile.h"
#include "play/mode1/PlayScene.h"
#include "state/GPuzzlesData.h"

namespace {

using Mode1::CPlayScene;
using plat::Point;

// The games here are 4 x 4 with 75-point tiles. Cell k is centred at x = 47.5 + 75 * (k % 4), y =
// 127.5 + 75 * (k / 4), so the board spans 10 to 310 across and 90 to 390 up. The touch points in
// the tests are chosen against these edges.
class TileSwapTest : public playtest::SceneTest<CPlayScene, PlayMode::TileSwap> {
protected:
    static std::vector<int> Ids(const CPlayScene& scene) {
        return playtest::CellValues(scene.GetPieceMgr(), &Mode1::Piece::id);
    }
    // The cell that holds tile id.
    static int CellOf(const CPlayScene& scene, int id) {
        const std::vector<int> ids = Ids(scene);
        // If no cell holds the id, this gives the number of cells, which is not a valid cell
        // index.
        return int(std::find(ids.begin(), ids.end(), id) - ids.begin());
    }
    // Puts every tile but the last two in place; one drag is then left to win.
    static void SolveAllButOne(CPlayScene& scene) {
        // Cells are solved in rising order, and a drag swaps tile k with whatever stood on cell k,
        // so cells already solved are not disturbed. {1, 2, 0} becomes {0, 2, 1} after one drag,
        // and the loop stops there. These are real drags, so they add to the move count and
        // callers must read it afterwards.
        const int count = scene.GetPieceMgr().GetCount();
        // Each drag puts one tile home; two misplaced tiles are swapped with each other.
        for (int k = 0; k < count && Misplaced(scene) > 2; ++k) {
            if (Ids(scene)[k] != k) Drag(CentreOf(scene, CellOf(scene, k)), CentreOf(scene, k));
        }
    }
    static int Misplaced(const CPlayScene& scene) {
        int n = 0;
        const std::vector<int> ids = Ids(scene);
        // Each comparison adds 0 or 1. The result cannot be 1 on a full board, because a tile out
        // of place always keeps another one out of its own cell.
        for (std::size_t k = 0; k < ids.size(); ++k) n += ids[k] != int(k);
        return n;
    }
    // The last drag of a game left with two tiles out of place.
    static void FinalDrag(CPlayScene& scene) {
        // The ids are read once, before the drag. The single swap puts both tiles home, so the
        // loop has to return then; going on would work from outdated ids.
        const std::vector<int> ids = Ids(scene);
        for (std::size_t k = 0; k < ids.size(); ++k) {
            if (ids[k] != int(k)) {
                Drag(CentreOf(scene, CellOf(scene, int(k))), CentreOf(scene, int(k)));
                return;
            }
        }
    }
    std::string SaveFilePath() const { return SaveDir() + "1_0_4_3.sav"; }
    // The ids and seconds stored in this game's save file.
    bool ReadSave(std::vector<int>& ids, int& seconds) const {
        return ReadSaveAt(SaveFilePath(), ids, seconds);
    }
};

TEST_F(TileSwapTest, ADragOntoAnotherTileSwapsThemAndCountsOneMove) {
    CPlayScene* scene = Make();
    const std::vector<int> start = Ids(*scene);
    clearSounds();
    Drag(CentreOf(*scene, 0), CentreOf(*scene, 6));
    std::vector<int> swapped = start;
    // The expected arrangement is made from the one read before the drag, so the test does not
    // depend on how the board was shuffled.
    std::swap(swapped[0], swapped[6]);
    EXPECT_EQ(Ids(*scene), swapped);
    EXPECT_EQ(scene->GetMoves(), 1);
    EXPECT_EQ(Effects("slide.wav"), 1);
    EXPECT_EQ(CentreOf(*scene, 0), Point(47.5f, 127.5f)) << "the sprites stand on their cells";
    // Cell 6 is column 2, row 1, hence two tiles across and one up from cell 0.
    EXPECT_EQ(CentreOf(*scene, 6), Point(47.5f + 150, 127.5f + 75));

    // Back onto its own cell after a trip, and off the board: nothing changes.
    const Point own = CentreOf(*scene, 5);
    // The touch is sent step by step because the tile must travel away and come back. It ends 20
    // points off its centre on each axis, within the half tile of 37.5, so the centre is still
    // over cell 5.
    plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
    touches.handleTouchBegan(1, own);
    touches.handleTouchMoved(1, Point(250, 300));
    touches.handleTouchMoved(1, own + Point(20, -20));
    touches.handleTouchEnded(1, own + Point(20, -20));
    // The tile is held at its centre, so its centre ends where the finger does: y = 430 is above
    // the top edge at 390, and in the next drag x = 5 is left of the edge at 10.
    Drag(CentreOf(*scene, 5), Point(160, 430));
    Drag(CentreOf(*scene, 5), Point(5, 240));
    EXPECT_EQ(Ids(*scene), swapped);
    EXPECT_EQ(scene->GetMoves(), 1);
    EXPECT_EQ(Effects("slide.wav"), 1);
    EXPECT_EQ(CentreOf(*scene, 5), own);
    EXPECT_EQ(scene->GetPieceMgr().GetCell(5)->sprite->getZOrder(), 0);
}

TEST_F(TileSwapTest, TheFingerPicksTheTileAndTheTileCentrePicksTheTarget) {
    CPlayScene* scene = Make();
    const std::vector<int> start = Ids(*scene);
    // Taken at its right edge and moved 10 right: the finger is over cell 1, the tile's centre
    // still over cell 0.
    Drag(CentreOf(*scene, 0) + Point(30, 0), CentreOf(*scene, 0) + Point(40, 0));
    // The edge between cells 0 and 1 is at x = 85. The finger ends at 87.5, but the tile's centre
    // has only moved from 47.5 to 57.5, so it counts as dropped on its own cell.
    EXPECT_EQ(Ids(*scene), start);
    // Taken at its left edge and moved 45 right: the finger is still over cell 0, the centre
    // over cell 1.
    Drag(CentreOf(*scene, 0) - Point(30, 0), CentreOf(*scene, 0) + Point(15, 0));
    // This time the finger goes from 17.5 to 62.5, short of 85, while the centre goes from 47.5 to
    // 92.5 and so picks cell 1.
    std::vector<int> swapped = start;
    std::swap(swapped[0], swapped[1]);
    EXPECT_EQ(Ids(*scene), swapped);
    EXPECT_EQ(scene->GetMoves(), 1);
}

TEST_F(TileSwapTest, ATileDraggedPastTheScreenEdgeStopsAtTheLastPointInside) {
    CPlayScene* scene = Make();
    const Point from = CentreOf(*scene, 4);  // the left column
    const plat::Sprite* sprite = scene->GetPieceMgr().GetCell(4)->sprite;
    plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
    touches.handleTouchBegan(1, from);
    touches.handleTouchMoved(1, Point(20, from.y));
    // A point outside the screen is dropped as a whole: the y part, 100 higher, would be inside
    // but is not followed either, and the tile stays at the previous point.
    touches.handleTouchMoved(1, Point(-40, from.y + 100));
    // The sprite's position is relative to its parent, so it is converted before being compared
    // with a touch point.
    EXPECT_EQ(sprite->getParent()->convertToWorldSpace(sprite->getPosition()), Point(20, from.y));
    EXPECT_EQ(sprite->getZOrder(), 1) << "the dragged tile is drawn above the others";
    touches.handleTouchEnded(1, Point(-40, from.y + 100));
    // The centre was left at x = 20, still inside the left column that runs from 10 to 85.
    EXPECT_EQ(scene->GetMoves(), 0) << "its centre stayed on its own cell";
    EXPECT_EQ(CentreOf(*scene, 4), from);
}

TEST_F(TileSwapTest, ASecondFingerIsNotTakenWhileATileIsDragged) {
    CPlayScene* scene = Make();
    const std::vector<int> start = Ids(*scene);
    plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
    touches.handleTouchBegan(1, CentreOf(*scene, 0));
    touches.handleTouchMoved(1, CentreOf(*scene, 0) + Point(20, 20));
    // The second finger goes through a whole gesture while the first one holds a tile. Had it been
    // taken, tiles 15 and 10 would have traded places and a second move would have been counted.
    touches.handleTouchBegan(2, CentreOf(*scene, 15));
    touches.handleTouchMoved(2, CentreOf(*scene, 10));
    touches.handleTouchEnded(2, CentreOf(*scene, 10));
    touches.handleTouchMoved(1, CentreOf(*scene, 1));
    touches.handleTouchEnded(1, CentreOf(*scene, 1));
    std::vector<int> swapped = start;
    std::swap(swapped[0], swapped[1]);
    EXPECT_EQ(Ids(*scene), swapped);
    EXPECT_EQ(scene->GetMoves(), 1);
    // Every cell is checked, not just the two swapped, so a sprite that the second finger had left
    // off its place would be found.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(CentreOf(*scene, k), Point(47.5f + 75 * (k % 4), 127.5f + 75 * (k / 4))) << k;
    }
    // Once the tile is down, the next finger drags again.
    Drag(CentreOf(*scene, 15), CentreOf(*scene, 14));
    // The count can only reach 2 if the end of the first drag freed the scene to take a new touch.
    EXPECT_EQ(scene->GetMoves(), 2);
}

TEST_F(TileSwapTest, ACancelledDragPutsTheTileBack) {
    CPlayScene* scene = Make();
    const std::vector<int> start = Ids(*scene);
    const Point from = CentreOf(*scene, 9);
    plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
    touches.handleTouchBegan(1, from);
    touches.handleTouchMoved(1, CentreOf(*scene, 10));
    // The tile is over cell 10 at this moment, where a normal release would have swapped it; the
    // cancel must not be handled as a release.
    touches.handleTouchCancelled(1, CentreOf(*scene, 10));
    EXPECT_EQ(Ids(*scene), start);
    EXPECT_EQ(CentreOf(*scene, 9), from);
    EXPECT_EQ(scene->GetPieceMgr().GetCell(9)->sprite->getZOrder(), 0);
    EXPECT_EQ(scene->GetMoves(), 0);
}

TEST_F(TileSwapTest, RearrangeShufflesAgainAndRestartsTheClockButKeepsTheMoves) {
    CPlayScene* scene = Make();
    Drag(CentreOf(*scene, 0), CentreOf(*scene, 3));
    // The extra 0.05 carries the clock clearly past the two-second mark, so small rounding in the
    // summed frame times cannot leave it at 1.
    frames(2.05f);
    ASSERT_EQ(scene->GetSeconds(), 2);
    const std::vector<int> before = Ids(*scene);
    clearSounds();
    tap(Point(45, 465));
    EXPECT_EQ(clicks(), 1);
    EXPECT_NE(Ids(*scene), before);
    EXPECT_FALSE(scene->GetPieceMgr().Win());
    EXPECT_EQ(scene->GetSeconds(), 0);
    // The one move comes from the drag before the rearranging; unlike the seconds it is not
    // cleared.
    EXPECT_EQ(scene->GetMoves(), 1);
}

TEST_F(TileSwapTest, TheLastSwapRunsTheFinishSequence) {
    LogCapture messages;  // the analytics event goes through the host channel
    CPlayScene* scene = Make();
    SolveAllButOne(*scene);
    ASSERT_EQ(Misplaced(*scene), 2);
    // Going to the background writes the save file. Without one on disk, the later check that
    // winning removes it would pass for no reason.
    CGData::Instance()->SetEnterBackGround(true);
    CGData::Instance()->SetEnterBackGround(false);
    ASSERT_TRUE(std::filesystem::exists(SaveFilePath()));
    frames(1.05f);
    // The moves are read before the last drag, which adds one more itself.
    const int moves = scene->GetMoves() + 1;
    const int seconds = scene->GetSeconds();
    clearSounds();
    FinalDrag(*scene);

    EXPECT_TRUE(scene->GetPieceMgr().Win());
    EXPECT_EQ(scene->GetMoves(), moves);
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath())) << "the save file goes";
    EXPECT_TRUE(playtest::ShowsFrame(scene, "GreatJob"));
    EXPECT_TRUE(playtest::ShowsFrame(scene, "Save1"));
    EXPECT_TRUE(playtest::ShowsFrame(scene, "Next1"));
    EXPECT_EQ(Effects("victory.mp3"), 1);
    // The text is built from the seconds read before the last drag, which ties the event to the
    // clock at the moment of the win.
    const std::string event =
        "play1,builtin_3_4," + std::string(CPlaySceneBase::do_sprintf2(seconds));
    // Other messages may be captured as well, so the event is searched for among all of them and
    // its position does not matter.
    bool sent = false;
    for (const auto& m : messages.messages())
        sent |= m.tag == "@analytics_event@" && m.text == event;
    EXPECT_TRUE(sent) << event;

    // The clock and the touches stop; leaving writes nothing; rearranging is off.
    frames(2.0f);
    EXPECT_EQ(scene->GetSeconds(), seconds);
    // If touches were still taken, this drag would swap cells 0 and 1 and the board would no
    // longer be solved.
    Drag(CentreOf(*scene, 0), CentreOf(*scene, 1));
    EXPECT_TRUE(scene->GetPieceMgr().Win());
    clearSounds();
    tap(Point(45, 465));
    EXPECT_TRUE(scene->GetPieceMgr().Win());
    EXPECT_EQ(clicks(), 0) << "the rearrange button is off";
    backKey();
    // Leaving an unfinished game writes a save, so this makes sure that the finished one does not
    // bring the file back.
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
    ASSERT_EQ(log.ends.size(), 1u);
    EXPECT_EQ(log.ends[0].code, SceneCode::Level);
}

TEST_F(TileSwapTest, NewRecordOnlyWhenABestIsBeaten) {
    // Moves and seconds are judged separately, and beating either is enough for a new record; a
    // tie is not. With a delta of +1 the stored best is one worse than this game, with -1 one
    // better.
    const struct {
        const char* what;
        int movesDelta, secondsDelta;  // the stored best minus this game's
        bool never;                    // no best stored
        bool newRecord;
    } cases[] = {
        {"the first win", 0, 0, true, true},
        {"a tie on both", 0, 0, false, false},
        {"fewer moves but more time", 1, -1, false, true},
        {"less time, more moves", -1, 1, false, true},
        {"worse on both", -1, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The records outlive a scene, so each row has to start from blank data or it would meet
        // the best left by the row before.
        CGPuzzlesData* records = CGPuzzlesDataMgr::Instance()->GetPuzzleData(
            CGData::Instance()->package.GetRecordFile().c_str());
        *records->GetData(PlayMode::TileSwap) = CPuzzleData();
        CPlayScene* scene = Make();
        SolveAllButOne(*scene);
        frames(3.05f);
        const int moves = scene->GetMoves() + 1, seconds = scene->GetSeconds();
        // This is a reference into the live records, so reading it after the last drag shows what
        // the scene stored. The copy in before keeps the old values for the comparison.
        CPuzzleData::Entry& entry = *records->GetData(PlayMode::TileSwap)->Find(3, 1);
        if (!c.never) entry = {moves + c.movesDelta, seconds + c.secondsDelta};
        const CPuzzleData::Entry before = entry;
        FinalDrag(*scene);
        ASSERT_TRUE(scene->GetPieceMgr().Win());
        EXPECT_EQ(playtest::ShowsFrame(scene, "NewRecord"), c.newRecord);
        // Each field keeps its own minimum. With a stored best of one move more and one second
        // less, the entry ends up with this game's moves and the old seconds, a pair that no
        // single game reached.
        EXPECT_EQ(entry.moves, c.never ? moves : std::min(before.moves, moves));
        EXPECT_EQ(entry.seconds, c.never ? seconds : std::min(before.seconds, seconds));
        EXPECT_EQ(records->GetData(PlayMode::TileSwap)->nextPicture, 4);
        EXPECT_EQ(ReadBytes(records->GetFileName()).size(), CGPuzzlesData::kFileBytes);
        // The scene is ended in every row, so that the next Make starts a new game.
        plat::Director::instance().end();
    }
}

TEST_F(TileSwapTest, SaveAtTheBackgroundAndResumeTheArrangementAndSeconds) {
    CPlayScene* scene = Make();
    Drag(CentreOf(*scene, 0), CentreOf(*scene, 9));
    frames(3.05f);
    int steps = 0;
    // The hook counts the steps of the write and, through the comma operator, returns false, which
    // lets the write go on.
    plat::setAtomicWriteInterrupt([&](plat::AtomicWriteStep) { return ++steps, false; });
    CGData::Instance()->SetEnterBackGround(true);
    // The hook refers to a local counter, so it must be removed before this test returns.
    plat::setAtomicWriteInterrupt({});
    EXPECT_GT(steps, 0) << "the save file is replaced atomically";
    std::vector<int> ids;
    int seconds = -1;
    ASSERT_TRUE(ReadSave(ids, seconds));
    EXPECT_EQ(ids, Ids(*scene));
    EXPECT_EQ(seconds, 3);
    EXPECT_EQ(ReadBytes(SaveFilePath()).size(), SaveFile::FileLength(88));
    // The arrangement is copied while the first scene is still running, as it must not be used
    // after the director has ended.
    const std::vector<int> left = Ids(*scene);
    plat::Director::instance().end();

    CPlayScene* again = Make(99);
    EXPECT_EQ(Ids(*again), left);
    EXPECT_EQ(again->GetSeconds(), 3);
    // Only the arrangement and the seconds come back. The drag above had counted one move, and the
    // resumed game starts again from 0.
    EXPECT_EQ(again->GetMoves(), 0);
}

TEST_F(TileSwapTest, ASaveFileOfAnotherGameOrPlayerOrLengthIsIgnored) {
    // With no save file yet, this is the arrangement that a new game gets from the argument 21.
    // The rows below use the same argument, so an ignored file must lead to exactly these ids.
    const std::vector<int> fresh = Ids(*Make(21));
    plat::Director::instance().end();
    std::vector<int> saved(16);
    std::iota(saved.rbegin(), saved.rend(), 0);
    const SaveDataHead own = [] {
        // 40 seconds is a marker: a game that shows it took its data from the file, a new one
        // shows 0.
        SaveDataHead head = ChosenHeader();
        head.seconds = 40;
        return head;
    }();
    // Works on a copy of the good header and lets the caller change one field, so that a refused
    // row has a single reason for it.
    auto with = [&](auto change) {
        SaveDataHead head = own;
        change(head);
        return head;
    };
    std::vector<int> sizeFive(25);
    std::iota(sizeFive.begin(), sizeFive.end(), 0);
    // One swap keeps the 5 x 5 body unsolved, so it cannot be dismissed just for being a finished
    // game.
    std::swap(sizeFive[0], sizeFive[1]);
    std::vector<unsigned char> tooLarge = SealedSave(own, saved);
    // The bytes are added after sealing: the front part is a complete, valid save and only the
    // length of the file is wrong.
    tooLarge.resize(tooLarge.size() + 8);
    // The first row is the control: it shows that the unchanged file is accepted, without which
    // the refusals would mean little. In the last row id 16 is one past the last tile and takes
    // the place of 15.
    const struct {
        const char* what;
        std::vector<unsigned char> file;
        bool used;
    } cases[] = {
        {"its own", SealedSave(own, saved), true},
        {"saved for 5 x 5", SealedSave(with([](SaveDataHead& h) { h.pieces = 5; }), sizeFive),
         false},
        {"another mode",
         SealedSave(with([](SaveDataHead& h) { h.mode = PlayMode::Sliding; }), saved), false},
        {"another picture", SealedSave(with([](SaveDataHead& h) { h.picture = 4; }), saved), false},
        {"another extra", SealedSave(with([](SaveDataHead& h) { h.extra = 1; }), saved), false},
        {"another magic", SealedSave(with([](SaveDataHead& h) { h.magic = 1; }), saved), false},
        {"another player", SealedSave(own, saved, "player-2"), false},
        {"one id short", SealedSave(own, std::vector<int>(saved.begin(), saved.end() - 1)), false},
        {"larger than a save", tooLarge, false},
        {"an id no cell holds",
         SealedSave(own, {16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file must be there before Make, as the scene picks it up while starting. Each row
        // writes over the same path.
        WriteBytes(SaveFilePath(), c.file);
        LogCapture quiet;
        CPlayScene* scene = Make(21);
        EXPECT_EQ(Ids(*scene), c.used ? saved : fresh);
        EXPECT_EQ(scene->GetSeconds(), c.used ? 40 : 0);
        plat::Director::instance().end();
    }
}

TEST_F(TileSwapTest, ASolvedSaveIsShuffledAgainWithTheClockAtZero) {
    std::vector<int> solved(16);
    std::iota(solved.begin(), solved.end(), 0);
    SaveDataHead head = ChosenHeader();
    // A time other than zero, so that the check at the end shows it was dropped along with the
    // solved arrangement.
    head.seconds = 40;
    WriteBytes(SaveFilePath(), SealedSave(head, solved));
    CPlayScene* scene = Make();
    EXPECT_FALSE(scene->GetPieceMgr().Win());
    EXPECT_EQ(scene->GetSeconds(), 0);
}

TEST_F(TileSwapTest, LeavingSavesAnUnfinishedGame) {
    CPlayScene* scene = Make();
    clearSounds();
    tap(Point(15, 465));
    std::vector<int> ids;
    int seconds = -1;
    ASSERT_TRUE(ReadSave(ids, seconds));
    // The scene is still readable after the tap, so its ids can be compared directly with what was
    // written on the way out.
    EXPECT_EQ(ids, Ids(*scene));
    EXPECT_EQ(clicks(), 1);
    ASSERT_EQ(log.ends.size(), 1u);
    EXPECT_EQ(log.ends[0].code, SceneCode::Level);
}

}  // namespace

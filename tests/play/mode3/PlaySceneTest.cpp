// The tile-rotation scene at scale 1 with real touches through the dispatcher: taps and moves,
// the finish sequence, rearranging, and its save file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FileBytes.h"
#include "LogCapture.h"
#include "PlayFixture.h"
#include "plat/graph/Sprite.h"
#include "plat/input/TouchDispatcher.h"
#include "play/mode3/PlayScene.h"
#include "state/GPuzzlesData.h"

namespace {

using Mode3::CPlayScene;
using plat::Point;

// Plays the rotation scene by tapping cells and compares the turns it holds with a list kept by
// the test. A touch turns the tile under it by 90 degrees as the finger comes down and counts one
// move, and the game is won when every turn is 0. The board covers 10 to 310 across and 90 to 390
// upwards, with cell 0 at the bottom left. Save files are either left by a scene or written by the
// test before Make, which reads them.
class TileRotationTest : public playtest::SceneTest<CPlayScene, PlayMode::Rotation> {
protected:
    static std::vector<int> Turns(const CPlayScene& scene) {
        return playtest::CellValues(scene.GetPieceMgr(), &Mode3::Piece::rotation);
    }
    void TapCell(const CPlayScene& scene, int cell) { tap(CentreOf(scene, cell)); }
    // Taps every tile upright but the last, which is left at 270 degrees: one tap from the win.
    void OneTapFromTheWin(const CPlayScene& scene) {
        // The last tile must not be upright on entry, which holds for a fresh board. It keeps the
        // game unfinished while the others come to 0, and it stops at 270 itself, so no tap here
        // wins. Each tap adds a move and a sound.
        const int last = scene.GetPieceMgr().GetCount() - 1;
        for (int k = 0; k < last; ++k) {
            while (scene.GetPieceMgr().GetCell(k)->rotation != 0) TapCell(scene, k);
        }
        while (scene.GetPieceMgr().GetCell(last)->rotation != 270) TapCell(scene, last);
    }
    std::string SaveFilePath() const { return SaveDir() + "3_0_4_3.sav"; }
    // The turns and seconds stored in this game's save file.
    bool ReadSave(std::vector<int>& turns, int& seconds) const {
        return ReadSaveAt(SaveFilePath(), turns, seconds);
    }
    // Starts from the header of the chosen game, so a save built with it is taken up unless a test
    // changes something else.
    static SaveDataHead HeaderWithSeconds(int seconds) {
        SaveDataHead head = ChosenHeader();
        head.seconds = seconds;
        return head;
    }
};

TEST_F(TileRotationTest, NoTileStandsUprightAtTheStart) {
    for (long seed : {1, 7, 40}) {
        CPlayScene* scene = Make(seed);
        ASSERT_EQ(scene->GetPieceMgr().GetCount(), 16);
        for (int turn : Turns(*scene)) EXPECT_NE(turn, 0) << "seed " << seed;
        EXPECT_EQ(scene->GetPieceMgr().GetCell(0)->sprite->getContentSize(), plat::Size(75, 75));
        // Ends the scene before the next seed makes another.
        plat::Director::instance().end();
    }
}

TEST_F(TileRotationTest, EveryTapOnATileTurnsItAQuarterAndCountsATapOutsideNothing) {
    CPlayScene* scene = Make();
    std::vector<int> turns = Turns(*scene);
    clearSounds();
    // Four taps on one tile: it comes upright on the way and is turned away again.
    for (int k = 1; k <= 4; ++k) {
        TapCell(*scene, 5);
        // Mirrors the tap in the expected list: 270 + 90 = 360 wraps to 0. After four taps the
        // tile is back at its first turn, yet all four count as moves.
        turns[5] = (turns[5] + 90) % 360;
        EXPECT_EQ(Turns(*scene), turns);
        EXPECT_EQ(scene->GetPieceMgr().GetCell(5)->sprite->getRotation(), float(turns[5]));
        EXPECT_EQ(scene->GetMoves(), k);
    }
    EXPECT_EQ(Effects("slide.wav"), 4);
    // The tile is chosen by where the finger comes down, not where it is lifted or dragged.
    Drag(CentreOf(*scene, 0), CentreOf(*scene, 15), 6);
    turns[0] = (turns[0] + 90) % 360;
    EXPECT_EQ(Turns(*scene), turns);
    EXPECT_EQ(scene->GetMoves(), 5);
    // Off the board, between the board and the statistics row, beside the frame.
    for (const Point at : {Point(160, 430), Point(5, 240), Point(160, 50), Point(315, 100)}) {
        tap(at);
        EXPECT_EQ(Turns(*scene), turns) << at.x << "," << at.y;
    }
    EXPECT_EQ(scene->GetMoves(), 5);
    EXPECT_EQ(Effects("slide.wav"), 5);
    // A cancelled touch has turned its tile already and does nothing more.
    plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
    touches.handleTouchBegan(1, CentreOf(*scene, 2));
    touches.handleTouchCancelled(1, CentreOf(*scene, 2));
    turns[2] = (turns[2] + 90) % 360;
    EXPECT_EQ(Turns(*scene), turns);
    EXPECT_EQ(scene->GetMoves(), 6);
    EXPECT_EQ(CentreOf(*scene, 2), Point(47.5f + 150, 127.5f)) << "tiles never leave their cells";
}

TEST_F(TileRotationTest, ALastTileAt270TappedOnceStartsTheFinishAtOnce) {
    LogCapture messages;  // the analytics event goes through the host channel
    // Fetched before the game is played and read again after the win, to see what the finish has
    // written into it.
    CGPuzzlesData* records = CGPuzzlesDataMgr::Instance()->GetPuzzleData(
        CGData::Instance()->package.GetRecordFile().c_str());
    CPlayScene* scene = Make();
    OneTapFromTheWin(*scene);
    ASSERT_FALSE(scene->GetPieceMgr().Win());
    // Going to the background writes the save, so that its absence after the win shows it was
    // deleted.
    CGData::Instance()->SetEnterBackGround(true);
    CGData::Instance()->SetEnterBackGround(false);
    ASSERT_TRUE(std::filesystem::exists(SaveFilePath()));
    frames(1.05f);
    // Read before the winning tap, with 1 added for that tap, which counts as a move too.
    const int moves = scene->GetMoves() + 1;
    const int seconds = scene->GetSeconds();
    // Drops the sounds of the many taps made on the way, leaving only those of the win.
    clearSounds();
    TapCell(*scene, 15);

    EXPECT_TRUE(scene->GetPieceMgr().Win());
    // The turn wraps from 270 to 0, and the sprite must stand at 0 too, not at 360.
    EXPECT_EQ(scene->GetPieceMgr().GetCell(15)->sprite->getRotation(), 0.0f);
    EXPECT_EQ(scene->GetMoves(), moves);
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath())) << "the save file goes";
    EXPECT_TRUE(playtest::ShowsFrame(scene, "GreatJob"));
    EXPECT_TRUE(playtest::ShowsFrame(scene, "NewRecord"));
    EXPECT_EQ(Effects("victory.mp3"), 1);
    const std::string event =
        "play3,builtin_3_4," + std::string(CPlaySceneBase::do_sprintf2(seconds));
    // Other messages may be captured as well, so the event is searched for by tag and exact text.
    bool sent = false;
    for (const auto& m : messages.messages())
        sent |= m.tag == "@analytics_event@" && m.text == event;
    EXPECT_TRUE(sent) << event;
    EXPECT_EQ(records->GetData(PlayMode::Rotation)->nextPicture, 4);
    EXPECT_EQ(records->GetData(PlayMode::Rotation)->Find(3, 1)->moves, moves);

    // The clock and the touches stop; rearranging is off; leaving writes nothing.
    frames(2.0f);
    EXPECT_EQ(scene->GetSeconds(), seconds);
    // If touches still worked, this tap would turn tile 0 to 90 and undo the win.
    TapCell(*scene, 0);
    EXPECT_TRUE(scene->GetPieceMgr().Win());
    EXPECT_EQ(scene->GetMoves(), moves);
    clearSounds();
    tap(Point(45, 465));
    EXPECT_TRUE(scene->GetPieceMgr().Win());
    EXPECT_EQ(clicks(), 0) << "the rearrange button is off";
    backKey();
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
    // One end in all, made by the back key: the win itself does not leave the scene.
    ASSERT_EQ(log.ends.size(), 1u);
    EXPECT_EQ(log.ends[0].code, SceneCode::Level);
}

TEST_F(TileRotationTest, RearrangeTurnsTheTilesAgainAndRestartsTheClockButKeepsTheMoves) {
    CPlayScene* scene = Make();
    TapCell(*scene, 3);
    frames(2.05f);
    ASSERT_EQ(scene->GetSeconds(), 2);
    const std::vector<int> before = Turns(*scene);
    clearSounds();
    tap(Point(45, 465));
    EXPECT_EQ(clicks(), 1);
    // Rearranging turns each tile further by less than a full circle, so the list cannot come out
    // the same.
    EXPECT_NE(Turns(*scene), before);
    EXPECT_FALSE(scene->GetPieceMgr().Win());
    EXPECT_EQ(scene->GetSeconds(), 0);
    EXPECT_EQ(scene->GetMoves(), 1);
}

TEST_F(TileRotationTest, ResumingRestoresEveryTurnAndTheSecondsWithNoMoves) {
    CPlayScene* scene = Make();
    TapCell(*scene, 0);
    TapCell(*scene, 9);
    frames(3.05f);
    tap(Point(15, 465));  // home saves
    std::vector<int> turns;
    int seconds = -1;
    ASSERT_TRUE(ReadSave(turns, seconds));
    EXPECT_EQ(turns, Turns(*scene));
    EXPECT_EQ(seconds, 3);
    EXPECT_EQ(ReadBytes(SaveFilePath()).size(), SaveFile::FileLength(88));
    // Copied before the scene is ended, for comparison with the next one.
    const std::vector<int> left = Turns(*scene);
    plat::Director::instance().end();

    // Another seed, so equal turns can only have come from the file and not from the same random
    // draw.
    CPlayScene* again = Make(99);
    EXPECT_EQ(Turns(*again), left);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(again->GetPieceMgr().GetCell(k)->sprite->getRotation(),
                  float(left[std::size_t(k)]))
            << "cell " << k;
    }
    EXPECT_EQ(again->GetSeconds(), 3);
    EXPECT_EQ(again->GetMoves(), 0);
}

TEST_F(TileRotationTest, ASaveWithATurnNoTapReachesOrOfAnotherGameStartsFresh) {
    // The board that seed 21 gives with no save present. Each case below uses the same seed, so a
    // refused file must lead to exactly these turns.
    const std::vector<int> fresh = Turns(*Make(21));
    plat::Director::instance().end();
    // Contains upright tiles, which a fresh board never has, so the two outcomes cannot be
    // confused.
    const std::vector<int> saved = {90, 180, 270, 0, 90, 180, 270, 0,
                                    90, 180, 270, 0, 90, 180, 270, 90};
    auto with = [&](int cell, int turn) {
        std::vector<int> turns = saved;
        turns[std::size_t(cell)] = turn;
        return turns;
    };
    // The 5 x 5 case carries 25 valid turns, so what sets it apart is that its size is not the
    // chosen 4 x 4.
    SaveDataHead sizeFive = HeaderWithSeconds(40);
    sizeFive.pieces = 5;
    // The first row is the control: it is accepted, which shows that the refusals come from the
    // one thing each other row changes.
    const struct {
        const char* what;
        std::vector<unsigned char> file;
        bool used;
    } cases[] = {
        {"its own", SealedSave(HeaderWithSeconds(40), saved), true},
        {"a turn of 45", SealedSave(HeaderWithSeconds(40), with(3, 45)), false},
        {"a turn of 360", SealedSave(HeaderWithSeconds(40), with(15, 360)), false},
        {"a turn of -90", SealedSave(HeaderWithSeconds(40), with(0, -90)), false},
        {"saved for 5 x 5", SealedSave(sizeFive, std::vector<int>(25, 90)), false},
        {"one turn short",
         SealedSave(HeaderWithSeconds(40), std::vector<int>(saved.begin(), saved.end() - 1)),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(SaveFilePath(), c.file);
        LogCapture quiet;
        CPlayScene* scene = Make(21);
        EXPECT_EQ(Turns(*scene), c.used ? saved : fresh);
        // A refused file gives up its seconds as well as its turns: 0, not 40.
        EXPECT_EQ(scene->GetSeconds(), c.used ? 40 : 0);
        plat::Director::instance().end();
    }
}

// All turns are valid here, but the board would open already won, so it is turned afresh and the
// stored 40 seconds are dropped.
TEST_F(TileRotationTest, AnUprightSaveIsTurnedAgainWithTheClockAtZero) {
    WriteBytes(SaveFilePath(), SealedSave(HeaderWithSeconds(40), std::vector<int>(16, 0)));
    CPlayScene* scene = Make();
    for (int turn : Turns(*scene)) EXPECT_NE(turn, 0);
    EXPECT_EQ(scene->GetSeconds(), 0);
}

}  // namespace

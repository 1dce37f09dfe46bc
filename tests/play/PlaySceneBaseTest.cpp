// The play scene base: the time text, the statistics row, the clock, board panning, leaving.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "plat/graph/Sprite.h"
#include "plat/input/TargetedTouchDelegate.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/render/RenderDevice.h"
#include "play/PlaySceneBase.h"
#include "ui/Label.h"

namespace {

using plat::Point;

// A play scene without pieces; counts the saves the base asks for.
class BareScene : public CPlaySceneBase {
public:
    BareScene(CSceneCallBack* owner, bool fixed) : CPlaySceneBase(owner, fixed) {}
    // Counts the call and writes no file, so a test can tell exactly when the base wanted a save.
    void Save() override { ++saves; }
    using CPlaySceneBase::movesLabel;
    using CPlaySceneBase::timeLabel;
    int saves = 0;
};

class PlaySceneBaseTest : public playtest::PlayTest {
protected:
    // The fixture's log is handed over as the scene's owner, so what the scene reports on ending
    // can be read from log.ends.
    BareScene* Make(bool fixedBoard) { return Start(new BareScene(&log, fixedBoard)); }
};

// 3725 is 1 x 3600 + 2 x 60 + 5, hence " 1.02.05". Hours do not wrap after a day or at two digits:
// 362439 is 100 x 3600 + 40 x 60 + 39 and simply makes the text one character longer.
TEST(TimeText, HoursMinutesSecondsWithALeadingSpaceBelowTenHours) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, " 0.00.00"},    {59, " 0.00.59"},    {3600, " 1.00.00"},
                 {3725, " 1.02.05"}, {36000, "10.00.00"}, {362439, "100.40.39"}};
    for (const auto& c : cases) EXPECT_STREQ(CPlaySceneBase::do_sprintf2(c.seconds), c.text);
}

TEST_F(PlaySceneBaseTest, TheHeaderAndTheStatisticsRowComeFromTheChosenGame) {
    // The arguments are mode, pieces, picture and extra. The save name has them in another order,
    // mode_extra_pieces_picture, so 5 and 7 come last in "1_1_5_7.sav".
    Choose(PlayMode::TileSwap, 5, 7, 1);
    BareScene* scene = Make(true);
    EXPECT_EQ(scene->GetRows(), 5);
    EXPECT_EQ(scene->GetSaveFileName(), SaveDir() + "1_1_5_7.sav");
    EXPECT_EQ(scene->GetPicName(), "builtin/7.jpg");
    ASSERT_TRUE(scene->timeLabel && scene->movesLabel);
    EXPECT_EQ(scene->timeLabel->getString(), " 0.00.00");
    EXPECT_EQ(scene->timeLabel->getPosition(), Point(275, 465));
    EXPECT_EQ(scene->movesLabel->getString(), "0");
    EXPECT_EQ(scene->movesLabel->getPosition(), Point(170, 465));
    ASSERT_NE(scene->GetBackground(), nullptr);
    ASSERT_NE(scene->GetFrame(), nullptr);
    EXPECT_EQ(scene->GetFrame()->getParent(), scene->GetBackground());
    for (const char* name : {"bar", "moves", "time", "co_frame", "home1"}) {
        EXPECT_TRUE(playtest::ShowsFrame(scene, name)) << name;
    }
    // No frame is stepped between the moves and the checks: Move has to update the label itself,
    // together with the count.
    scene->Move();
    scene->Move();
    EXPECT_EQ(scene->GetMoves(), 2);
    EXPECT_EQ(scene->movesLabel->getString(), "2");
}

TEST_F(PlaySceneBaseTest, TheClockCountsSecondsOfFrameTime) {
    BareScene* scene = Make(true);
    // The fraction must be carried over: 0.95 s gives no second yet, and 2.1 s more makes 3.05 s,
    // so the clock shows 3. Dropping the 0.95 would leave it at 2.
    frames(0.95f);
    EXPECT_EQ(scene->GetSeconds(), 0);
    frames(2.1f);
    EXPECT_EQ(scene->GetSeconds(), 3);
    EXPECT_EQ(scene->timeLabel->getString(), " 0.00.03");
}

TEST_F(PlaySceneBaseTest, AtRestOnlyTheClockDrawsOnceASecond) {
    ASSERT_TRUE(plat::RenderDevice::createOffscreen(320, 480));
    BareScene* scene = Make(true);
    // Half a second in, the count starts midway between two ticks. The next 3 s run from 0.5 to
    // 3.5 and hold the ticks at 1, 2 and 3, with no tick near either end where rounding could add
    // or lose one.
    frames(0.5f);
    // The counter belongs to the device class, not to this scene, so the test compares a
    // difference and not the total.
    const unsigned before = plat::RenderDevice::presentCount();
    frames(3.0f);
    EXPECT_EQ(scene->GetSeconds(), 3);
    EXPECT_EQ(plat::RenderDevice::presentCount() - before, 3u) << "one frame a tick at 1, 2, 3 s";
}

TEST_F(PlaySceneBaseTest, HomeBackKeyAndBackgroundSaveHomeAndBackLeaveForTheLevels) {
    BareScene* scene = Make(true);
    // Both directions are sent before the check, so a save on coming back would show up as a
    // second one.
    CGData::Instance()->SetEnterBackGround(true);
    CGData::Instance()->SetEnterBackGround(false);
    EXPECT_EQ(scene->saves, 1) << "only going to the background saves";
    EXPECT_TRUE(log.ends.empty());

    clearSounds();
    // This point lies on the home button in the top row. One tap must save, click once and end the
    // scene with the code for the levels.
    tap(Point(15, 465));
    EXPECT_EQ(scene->saves, 2);
    EXPECT_EQ(clicks(), 1);
    ASSERT_EQ(log.ends.size(), 1u);
    EXPECT_EQ(log.ends[0].code, SceneCode::Level);

    // The scene has already reported its end here. The key still saves, so the count goes to 3,
    // but no second entry may reach the owner.
    backKey();
    EXPECT_EQ(scene->saves, 3) << "the back key saves too; the second end is ignored";
    EXPECT_EQ(log.ends.size(), 1u);
}

// Sees the touches that the scene (priority 0) lets through.
struct Beneath : plat::TargetedTouchDelegate {
    // Priority 10 comes after the scene's 0, so began rises just for touches the scene did not
    // claim.
    Beneath() { plat::TouchDispatcher::instance().addTargetedDelegate(this, 10, true); }
    // The dispatcher was given this object's address, so the object must be taken off the list
    // before it goes out of scope at the end of a loop pass.
    ~Beneath() override { plat::TouchDispatcher::instance().removeDelegate(this); }
    bool touchBegan(plat::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

TEST_F(PlaySceneBaseTest, OnlyABoardThatIsNotFixedTakesTouches) {
    for (bool fixedBoard : {true, false}) {
        BareScene* scene = Make(fixedBoard);
        Beneath beneath;
        // The finger moves by (40, 60). On the loose board x follows fully, 160 + 40 = 200, while
        // y would reach 300 and is held at 240 + 50 = 290.
        Drag(Point(100, 100), Point(140, 160));
        EXPECT_EQ(beneath.began, fixedBoard ? 1 : 0) << fixedBoard;
        EXPECT_EQ(scene->GetBackground()->getPosition(),
                  fixedBoard ? Point(160, 240) : Point(200, 290));
        // Ends this pass's scene before the next pass starts one with the other setting.
        plat::Director::instance().end();
    }
}

TEST_F(PlaySceneBaseTest, ABoardTheSizeOfTheScreenPansUpTo50InEachDirection) {
    BareScene* scene = Make(false);
    plat::Sprite* board = scene->GetBackground();
    // Expected places are the centre (160, 240) plus the finger's way, cut to 50 on each axis
    // separately. From (20, 20) to (300, 450) is (280, 430), which becomes (50, 50) and so (210,
    // 290).
    const struct {
        Point from, to;
        Point at;
    } cases[] = {
        {{100, 100}, {130, 60}, {190, 200}},  // inside the slack: stays where it was dropped
        {{100, 100}, {50, 150}, {110, 290}},  // exactly the slack
        {{20, 20}, {300, 450}, {210, 290}},   // far beyond: back to the slack
        {{300, 460}, {20, 10}, {110, 190}},
    };
    for (const auto& c : cases) {
        // A pan starts from wherever the board lies, so without this reset the cases would add up.
        board->setPosition(160, 240);
        Drag(c.from, c.to);
        EXPECT_EQ(board->getPosition(), c.at) << c.to.x << "," << c.to.y;
    }
}

TEST_F(PlaySceneBaseTest, APanFollowsTheFingerFromWhereTheBoardWasWhenItBegan) {
    BareScene* scene = Make(false);
    plat::Sprite* board = scene->GetBackground();
    // Off centre on purpose: a pan that measured from the screen's centre would end at (170, 230)
    // after the first move, not at (190, 240).
    board->setPosition(180, 250);
    plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
    touches.handleTouchBegan(1, Point(100, 100));
    touches.handleTouchMoved(1, Point(110, 90));
    EXPECT_EQ(board->getPosition(), Point(190, 240));
    // x = 400 is beyond the 320 wide screen. The whole point is ignored; the board is not moved as
    // far as the slack would allow.
    touches.handleTouchMoved(1, Point(400, 90));
    EXPECT_EQ(board->getPosition(), Point(190, 240)) << "outside the screen the last point stays";
    touches.handleTouchEnded(1, Point(400, 90));
    // The frame point of a scene point follows the board.
    const Point frame = scene->ToFramePoint(Point(190, 240));
    // The board's centre now lies at (190, 240), so that scene point must come out as the middle
    // of the frame. On an unmoved board the middle would belong to (160, 240).
    const plat::Size size = scene->GetFrame()->getContentSize();
    EXPECT_EQ(frame, Point(size.width / 2, size.height / 2));
}

// Every touch that begins on the board is on a piece, and the hooks answer it with answer.
class HookScene : public CPlaySceneBase {
public:
    HookScene(CSceneCallBack* owner, PieceTouch pieceAnswer)
        : CPlaySceneBase(owner, false), answer(pieceAnswer) {}
    // The point is ignored, so both fingers of a case get the same answer wherever they come down.
    PieceTouch BeginPieceDrag(const Point&) override {
        calls.push_back("begin");
        return answer;
    }
    void MovePieceDrag() override { calls.push_back("move"); }
    void DropPiece() override { calls.push_back("drop"); }
    void CancelPieceDrag() override { calls.push_back("cancel"); }
    PieceTouch answer;
    std::vector<std::string> calls;
};

TEST_F(PlaySceneBaseTest, PieceTouchesGoToTheHooksAndTheRestPanTheBoard) {
    using Touch = CPlaySceneBase::PieceTouch;
    // Finger 1 comes down and moves; finger 2 comes down and lifts (or is cancelled); then
    // finger 1 lifts (or is cancelled).
    const struct {
        const char* what;
        Touch answer;
        bool cancel;
        // The hooks expected, in order. A Held piece keeps finger 2 from being asked at all, Taken
        // lets it begin and drop a piece of its own, and after Spent or Missed no move or drop
        // hook follows.
        std::vector<std::string> calls;
        // Finger 1 moves by (20, 30), so only the Missed case shifts the board, from (160, 240) to
        // (180, 270). Finger 2 never moves and adds nothing.
        Point board;
    } cases[] = {
        {"held: a second finger waits", Touch::Held, false, {"begin", "move", "drop"}, {160, 240}},
        {"held, cancelled", Touch::Held, true, {"begin", "move", "cancel"}, {160, 240}},
        {"taken: other fingers too",
         Touch::Taken,
         false,
         {"begin", "move", "begin", "drop", "drop"},
         {160, 240}},
        {"spent: not followed", Touch::Spent, false, {"begin", "begin"}, {160, 240}},
        {"missed: the board pans", Touch::Missed, false, {"begin", "begin"}, {180, 270}},
    };
    plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HookScene* scene = Start(new HookScene(&log, c.answer));
        touches.handleTouchBegan(1, Point(100, 100));
        touches.handleTouchMoved(1, Point(120, 130));
        touches.handleTouchBegan(2, Point(200, 200));
        if (c.cancel) {
            touches.handleTouchCancelled(2, Point(200, 200));
            touches.handleTouchCancelled(1, Point(120, 130));
        } else {
            // Finger 2 lifts first, while finger 1 is still down. In the Held case that must leave
            // no trace, and the single drop belongs to finger 1.
            touches.handleTouchEnded(2, Point(200, 200));
            touches.handleTouchEnded(1, Point(120, 130));
        }
        EXPECT_EQ(scene->calls, c.calls);
        EXPECT_EQ(scene->GetBackground()->getPosition(), c.board);
        plat::Director::instance().end();
    }
}

}  // namespace

// Sliding-tile games played through the headless host: started the way the level settings
// start them, solved by `autoplay` through real drags, left and resumed, and drawn at both
// scales for a look by eye (the shots land in shots/). One game per test process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "FlowFixture.h"
#include "SceneProbe.h"
#include "ShotFixture.h"
#include "pictures/Image.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "plat/media/Image.h"
#include "play/mode2/PlayScene.h"
#include "ui/Label.h"

namespace {

using plat::Point;
using playtest::At;
using playtest::Distance;
using playtest::Rgb;

struct SlidingGame : playtest::FlowGame<Mode2::CPlayScene, PlayMode::Sliding> {
    using FlowGame::FlowGame;
    std::vector<int> Ids() const {
        return playtest::CellValues(Scene()->GetPieceMgr(), &Mode2::Piece::id);
    }
    int Gap() const {
        const std::vector<int> ids = Ids();
        for (std::size_t k = 0; k < ids.size(); ++k) {
            if (ids[k] == int(ids.size()) - 1) return int(k);
        }
        return -1;
    }
};

class SlidingAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(SlidingAutoplay, WinsThroughRealDragsInMovesAPlayerWouldAccept) {
    const int n = GetParam();
    SlidingGame game;
    game.Start(n, 2);
    ASSERT_EQ(game.host.runningSceneQualifiedName(), "Mode2::CPlayScene");
    EXPECT_TRUE(game.Sent("@analytics_page@", "play2"));
    game.host.background();
    game.host.foreground();
    ASSERT_TRUE(std::filesystem::exists(game.SaveFile(n, 2)));

    std::string error;
    ASSERT_TRUE(game.host.runScript("autoplay\n", error)) << error;
    Mode2::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->GetPieceMgr().Win());
    EXPECT_TRUE(playtest::ShowsFrame(scene, "GreatJob"));
    EXPECT_FALSE(std::filesystem::exists(game.SaveFile(n, 2)));
    EXPECT_TRUE(scene->GetPieceMgr().GetCell(n * n - 1)->sprite->isVisible())
        << "the gap fills with its tile once the picture is whole";
    // Every drag slid one tile: the counter holds exactly the slides autoplay made.
    EXPECT_GT(scene->GetMoves(), 0);
    EXPECT_LT(scene->GetMoves(), 60 * n * n) << "a constructive solve, not a wander";
    RecordProperty("moves", scene->GetMoves());
    EXPECT_TRUE(game.Sent("@analytics_event@",
                          "play2,builtin_2_" + std::to_string(n) + "," +
                              std::string(CPlaySceneBase::do_sprintf2(scene->GetSeconds()))));
}

INSTANTIATE_TEST_SUITE_P(SmallestAndLargest, SlidingAutoplay, ::testing::Values(3, 4, 5, 6));

TEST(SlidingFlow, LeavingAndStartingAgainResumesTheBoardAndSecondsWithNoMoves) {
    SlidingGame game;
    game.Start(4, 5, 1);
    game.host.drag(game.Cell(14), game.Cell(15), 4);
    game.host.drag(game.Cell(10), game.Cell(14), 4);
    ASSERT_EQ(game.Scene()->GetMoves(), 2);
    ASSERT_EQ(game.Gap(), 10);
    game.host.stepFrames(130);
    const std::vector<int> left = game.Ids();
    const int seconds = game.Scene()->GetSeconds();
    ASSERT_GE(seconds, 2);
    game.host.tap(Point(15, 465));
    game.host.stepFrames(1);
    ASSERT_EQ(game.host.runningSceneName(), "LevelsStandIn");
    ASSERT_TRUE(std::filesystem::exists(game.SaveFile(4, 5, 1)));

    game.Start(4, 5, 1);
    ASSERT_NE(game.Scene(), nullptr);
    EXPECT_EQ(game.Ids(), left);
    EXPECT_EQ(game.Scene()->GetSeconds(), seconds);
    EXPECT_EQ(game.Scene()->GetMoves(), 0);
    EXPECT_TRUE(game.Scene()->GetPieceMgr().GetCell(0)->label->isVisible());

    // Without the numbers it is another game, shuffled afresh.
    game.host.tap(Point(15, 465));
    game.host.stepFrames(1);
    game.Start(4, 5, 0);
    EXPECT_EQ(game.Scene()->GetSeconds(), 0);
    EXPECT_EQ(game.Gap(), 15);
    EXPECT_FALSE(game.Scene()->GetPieceMgr().GetCell(0)->label->isVisible());
}

class SlidingShot : public ::testing::TestWithParam<int> {};

TEST_P(SlidingShot, TheGapShowsTheFrameWhilePlayingAndWhenFinished) {
    const int scale = GetParam();
    SlidingGame game(320 * scale, 480 * scale);
    const std::string name = std::to_string(320 * scale) + "x" + std::to_string(480 * scale);
    game.Start(4, 5, 1);
    game.host.drag(game.Cell(14), game.Cell(15), 3);
    // Tile of cell 10 lifted halfway towards the gap below it.
    game.host.touchBegan(1, game.Cell(10));
    game.host.touchMoved(1, game.Cell(10) + Point(0, -30));
    game.host.stepFrames(1);
    plat::Image playing;
    ASSERT_TRUE(game.host.capture(playing));
    std::string error;
    ASSERT_TRUE(game.host.shot("shots/sliding-" + name + "-playing.png", error)) << error;
    // The empty cell shows the frame, not the bottom-right part of the picture that the gap's
    // tile holds: a point near the gap's lower left corner, in the view and in the picture.
    CImage picture;
    ASSERT_TRUE(picture.Load(CGData::Instance()->package.GetFileName(5).c_str()));
    const Point hidden(float((225 + 7) * scale), float((225 + 67) * scale));
    const Rgb gapPart = At(picture, hidden);
    const Rgb gapPlaying = At(playing, game.host.designToView(game.Cell(14) + Point(-30, -30)));
    EXPECT_GT(Distance(gapPlaying, gapPart), 60);
    game.host.touchCancelled(1, game.Cell(10) + Point(0, -30));
    game.host.stepFrames(1);

    ASSERT_TRUE(game.host.runScript("autoplay\n", error)) << error;
    game.host.stepFrames(100);  // the gap's tile has faded in and the confetti has gone
    plat::Image finished;
    ASSERT_TRUE(game.host.capture(finished));
    ASSERT_TRUE(game.host.shot("shots/sliding-" + name + "-finished.png", error)) << error;
    EXPECT_TRUE(game.Scene()->GetPieceMgr().Win());
    const Rgb gapFinished = At(finished, game.host.designToView(game.Cell(15) + Point(-30, -30)));
    EXPECT_LE(Distance(gapFinished, gapPart), 40) << "the gap's tile fills it at the finish";
}

INSTANTIATE_TEST_SUITE_P(BothScales, SlidingShot, ::testing::Values(1, 2));

}  // namespace

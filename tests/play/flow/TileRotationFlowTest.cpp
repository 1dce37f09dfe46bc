// Tile-rotation games played through the headless host: started the way the level settings
// start them, driven by the host's taps and `autoplay`, left, resumed and finished, and drawn
// at both scales (the shots land in shots/ for a look by eye). One host per test: each test
// runs in a process of its own.
#include <gtest/gtest.h>

#include <cmath>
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
#include "play/mode3/PlayScene.h"
#include "shell/Enviroment.h"

namespace {

using plat::Point;
using playtest::At;
using playtest::Distance;
using playtest::Name;
using playtest::NearestMeanDistance;
using playtest::Rgb;
using playtest::Size;

struct Game : playtest::FlowGame<Mode3::CPlayScene, PlayMode::Rotation> {
    using FlowGame::FlowGame;
    std::vector<int> Turns() const {
        return playtest::CellValues(Scene()->GetPieceMgr(), &Mode3::Piece::rotation);
    }
};

TEST(TileRotationFlow, AutoplayWinsTheSmallestAndTheLargestBoard) {
    Game game;
    for (int pieces : {3, 8}) {
        SCOPED_TRACE(std::to_string(pieces) + " x " + std::to_string(pieces));
        game.Start(pieces, 2);
        ASSERT_EQ(game.host.runningSceneQualifiedName(), "Mode3::CPlayScene");
        ASSERT_EQ(game.Scene()->GetPieceMgr().GetCount(), pieces * pieces);
        int taps = 0;
        for (int turn : game.Turns()) taps += (360 - turn) / 90;
        game.host.background();
        ASSERT_TRUE(std::filesystem::exists(game.SaveFile(pieces, 2)));
        game.host.foreground();

        game.Autoplay();
        Mode3::CPlayScene* scene = game.Scene();
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(scene->GetPieceMgr().Win());
        EXPECT_EQ(scene->GetMoves(), taps) << "one tap a quarter turn, none wasted";
        EXPECT_TRUE(playtest::ShowsFrame(scene, "GreatJob"));
        EXPECT_FALSE(std::filesystem::exists(game.SaveFile(pieces, 2)));
        game.host.tap(Point(245, 67));  // "Next"
        game.host.stepFrames(1);
        EXPECT_EQ(game.host.runningSceneName(), "LevelsStandIn");
    }
}

TEST(TileRotationFlow, LeavingAndStartingAgainResumesTheTurnsAndSecondsWithNoMoves) {
    Game game;
    game.Start(5, 4);
    game.host.tap(game.Cell(0));
    game.host.tap(game.Cell(24));
    game.host.tap(game.Cell(24));
    ASSERT_EQ(game.Scene()->GetMoves(), 3);
    game.host.stepFrames(130);
    const std::vector<int> left = game.Turns();
    ASSERT_EQ(game.Scene()->GetSeconds(), 2);
    game.host.tap(Point(15, 465));
    game.host.stepFrames(1);
    ASSERT_EQ(game.host.runningSceneName(), "LevelsStandIn");

    game.Start(5, 4);
    ASSERT_NE(game.Scene(), nullptr);
    EXPECT_EQ(game.Turns(), left);
    EXPECT_EQ(game.Scene()->GetSeconds(), 2);
    EXPECT_EQ(game.Scene()->GetMoves(), 0);
}

class TileRotationShot : public ::testing::TestWithParam<Size> {};

// Every tile shows its own part of the picture turned clockwise by its rotation: a point up
// and left of the tile's centre on screen shows the picture point the turn brought there.
void ExpectTilesShowTheirTurnedParts(const Game& game, const plat::Image& shot) {
    CImage picture;
    ASSERT_TRUE(picture.Load(CGData::Instance()->package.GetFileName(5).c_str()));
    const float scale = float(CEnviroment::Instance()->GetScale());
    const Mode3::CPieceMgr& tiles = game.Scene()->GetPieceMgr();
    for (int k = 0; k < tiles.GetCount(); ++k) {
        const float radians = float(tiles.GetCell(k)->rotation) * float(M_PI) / 180.0f;
        const float cs = std::round(std::cos(radians)), sn = std::round(std::sin(radians));
        const Point screen(-20, -12);  // y down
        const Point part(screen.x * cs + screen.y * sn, -screen.x * sn + screen.y * cs);
        const Point centre = game.Cell(k);
        const Point view = game.host.designToView(Point(centre.x + screen.x, centre.y - screen.y));
        const Point source((75 * float(k % 4) + 37.5f + part.x) * scale,
                           (75 * float(3 - k / 4) + 37.5f + part.y) * scale);
        EXPECT_LE(NearestMeanDistance(shot, view, picture, source, int(scale)), 12)
            << "cell " << k << " at " << tiles.GetCell(k)->rotation;
    }
}

TEST_P(TileRotationShot, TurnedTilesAreDrawnTurnedAndTheFinishOverTheBoard) {
    const Size size = GetParam();
    Game game(size.width, size.height);
    game.Start(4, 5);
    ASSERT_NE(game.Scene(), nullptr);
    const float side = 75.0f * float(CEnviroment::Instance()->GetScale());
    EXPECT_EQ(game.Scene()->GetPieceMgr().GetCell(0)->sprite->getContentSize(),
              plat::Size(side, side));
    game.host.tap(game.Cell(6));
    game.host.stepFrames(30);  // the turn and any flash are over
    std::string error;
    plat::Image playing;
    ASSERT_TRUE(game.host.capture(playing));
    ASSERT_TRUE(game.host.shot("shots/tilerotation-" + Name(size) + "-playing.png", error))
        << error;
    ExpectTilesShowTheirTurnedParts(game, playing);

    game.Autoplay();
    ASSERT_TRUE(game.Scene()->GetPieceMgr().Win());
    game.host.stepFrames(100);  // the confetti has gone
    plat::Image finished;
    ASSERT_TRUE(game.host.capture(finished));
    ASSERT_TRUE(game.host.shot("shots/tilerotation-" + Name(size) + "-finished.png", error))
        << error;
    ExpectTilesShowTheirTurnedParts(game, finished);
    // "GreatJob" and the two buttons now cover what was background before.
    for (const Point at : {Point(160, 430), Point(75, 67), Point(245, 67)}) {
        const Point view = game.host.designToView(at);
        EXPECT_GT(Distance(At(finished, view), At(playing, view)), 30) << at.x << "," << at.y;
    }
}

INSTANTIATE_TEST_SUITE_P(BothScales, TileRotationShot,
                         ::testing::Values(Size{320, 480}, Size{640, 960}),
                         [](const ::testing::TestParamInfo<Size>& param) {
                             return Name(param.param);
                         });

}  // namespace

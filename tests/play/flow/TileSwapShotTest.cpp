// A tile-swap game drawn at both scales: the tiles show their parts of the picture where they
// stand, the finish is drawn over the board. The shots land in shots/ for a look by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FileBytes.h"
#include "GameChoice.h"
#include "HeadlessHost.h"
#include "ShotFixture.h"
#include "pictures/Image.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "plat/media/Image.h"
#include "play/mode1/PlayScene.h"
#include "shell/Enviroment.h"
#include "shell/SceneMgr.h"
#include "state/GPuzzlesData.h"

namespace {

using plat::Point;
using playtest::At;
using playtest::Distance;
using playtest::Name;
using playtest::Rgb;
using playtest::Size;

class TileSwapShot : public ::testing::TestWithParam<Size> {};

TEST_P(TileSwapShot, TilesShowTheirPartsWhereTheyStandAndTheFinishIsDrawnOverTheBoard) {
    const Size size = GetParam();
    TempDir storage;
    headless::Options options;
    options.storage = storage.path();
    options.downloads = false;
    options.width = size.width;
    options.height = size.height;
    headless::HeadlessHost host(options);
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    host.stepFrames(2);

    playtest::ChooseGame(PlayMode::TileSwap, 4, 5);
    const std::string records = CGData::Instance()->package.GetRecordFile();
    CGPuzzlesDataMgr::Instance()->GetPuzzleData(records.c_str());
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Play, 0);
    host.stepFrames(1);
    auto* scene = dynamic_cast<Mode1::CPlayScene*>(plat::Director::instance().getRunningScene());
    ASSERT_NE(scene, nullptr);
    const int scale = CEnviroment::Instance()->GetScale();
    const Mode1::CPieceMgr& tiles = scene->GetPieceMgr();
    ASSERT_EQ(tiles.GetCount(), 16);
    const float side = 75.0f * float(scale);
    EXPECT_EQ(tiles.GetCell(0)->sprite->getContentSize(), plat::Size(side, side));

    // Cell 0 is lifted and held over the middle of the board.
    host.drag(Point(47.5f, 127.5f), Point(85, 165), 3);
    host.touchBegan(1, Point(47.5f, 127.5f));
    host.touchMoved(1, Point(160, 240));
    host.stepFrames(1);
    plat::Image playing;
    ASSERT_TRUE(host.capture(playing));
    ASSERT_TRUE(host.shot("shots/tileswap-" + Name(size) + "-playing.png", error)) << error;

    CImage picture;
    ASSERT_TRUE(picture.Load(CGData::Instance()->package.GetFileName(5).c_str()));
    for (int k = 1; k < 16; ++k) {
        if (k == 5 || k == 10) continue;  // under the lifted tile
        const int id = tiles.GetCell(k)->id;
        // A point a quarter into the tile, in the view and in the picture.
        const Point design(10 + 75 * (k % 4) + 20, 90 + 75 * (k / 4) + 20);
        const Point view = host.designToView(design);
        const int px = int((75 * (id % 4) + 20) * scale),
                  py = int((75 * (3 - id / 4) + 55) * scale);
        EXPECT_LE(Distance(At(playing, int(view.x), int(view.y)), At(picture, px, py)), 12)
            << "cell " << k << " holding tile " << id;
    }
    host.touchCancelled(1, Point(160, 240));
    host.stepFrames(1);

    std::string why;
    ASSERT_TRUE(headless::autoplay(host, why)) << why;
    host.tap(Point(75, 67));
    host.stepFrames(15);
    plat::Image finished;
    ASSERT_TRUE(host.capture(finished));
    ASSERT_TRUE(host.shot("shots/tileswap-" + Name(size) + "-finished.png", error)) << error;
    // "GreatJob", "NewRecord" and the two buttons now cover what was background before.
    for (const Point at : {Point(160, 430), Point(262, 425), Point(75, 67), Point(245, 67)}) {
        const Point view = host.designToView(at);
        EXPECT_GT(
            Distance(At(finished, int(view.x), int(view.y)), At(playing, int(view.x), int(view.y))),
            30)
            << at.x << "," << at.y;
    }
}

INSTANTIATE_TEST_SUITE_P(BothScales, TileSwapShot,
                         ::testing::Values(Size{320, 480}, Size{640, 960}),
                         [](const ::testing::TestParamInfo<Size>& param) {
                             return Name(param.param);
                         });

}  // namespace

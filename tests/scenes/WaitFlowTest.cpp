// A scene whose resources the host is still fetching waits behind a spinner, then shows;
// the splash and the main menu never wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneGame.h"
#include "plat/media/Image.h"
#include "plat/render/RenderDevice.h"
#include "scenes/WaitScene.h"
#include "shell/HostEntries.h"

namespace {

using plat::Point;
using namespace scenetest;

// The spinner's top dot and the next one clockwise, in design units.
const Point kTopDot(160, 258), kNextDot(172.7f, 252.7f);

int Brightness(Game& game, Point design) {
    plat::Image image;
    EXPECT_TRUE(game.host.capture(image));
    const Point p = game.host.designToView(design);
    const unsigned char* pixel =
        image.getData() + (int(p.y) * image.getWidth() + int(p.x)) * image.bytesPerPixel();
    return pixel[0] + pixel[1] + pixel[2];
}

TEST(WaitFlow, ASceneWaitsForPendingResourcesBehindASpinnerThenShows) {
    Game game;
    // The spinner's first steps are read at once, not through a cross-fade.
    tessarion_set_animations(0);
    game.pages();
    tessarion_set_resources_pending(1);
    game.host.tap(kPlay);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CWaitScene");
    EXPECT_TRUE(game.pages().empty()) << "the mode selection is not shown yet";

    const int topBold = Brightness(game, kTopDot);
    const int nextFaint = Brightness(game, kNextDot);
    EXPECT_LT(topBold, nextFaint) << "the top dot is the boldest at first";
    const unsigned drawn = plat::RenderDevice::presentCount();
    game.wait(CWaitScene::kStepSeconds * 1.5);
    EXPECT_GT(plat::RenderDevice::presentCount(), drawn) << "the spinner turns on screen";
    EXPECT_LT(Brightness(game, kNextDot), nextFaint) << "the next dot is the boldest now";
    EXPECT_GT(Brightness(game, kTopDot), topBold);

    game.wait(2);
    EXPECT_EQ(game.scene(), "CWaitScene") << "it waits as long as the host fetches";
    tessarion_set_resources_pending(0);
    game.host.stepFrames(2);
    EXPECT_EQ(game.scene(), "CModeScene");
    EXPECT_EQ(game.pages(), std::vector<std::string>{"mode"}) << "shown once, when it shows";
}

TEST(WaitFlow, TheMainMenuDoesNotWait) {
    Game game;
    game.host.tap(kPlay);
    game.host.stepFrames(1);
    ASSERT_EQ(game.scene(), "CModeScene");
    tessarion_set_resources_pending(1);
    game.host.tap(kClose);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CMainScene");
    tessarion_set_resources_pending(0);
}

}  // namespace

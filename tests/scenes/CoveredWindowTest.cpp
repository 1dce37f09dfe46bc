// On screens taller than the game (9:16 and beyond) each scene's background reaches over the
// whole window instead of leaving black bars, while everything else keeps its fitted place.
#include <gtest/gtest.h>

#include <string>

#include "SceneGame.h"
#include "plat/media/Image.h"
#include "shell/SceneMgr.h"

namespace {

using plat::Point;
using namespace scenetest;

struct Rgb {
    int r, g, b;
};

Rgb At(const plat::Image& image, int x, int y) {
    const unsigned char* px =
        image.getData() +
        (std::size_t(y) * image.getWidth() + std::size_t(x)) * image.bytesPerPixel();
    return {px[0], px[1], px[2]};
}

bool Black(const Rgb& c) { return c.r + c.g + c.b < 30; }

struct Window {
    int width, height;
};

void PrintTo(const Window& w, std::ostream* out) { *out << w.width << " x " << w.height; }

class CoveredWindow : public ::testing::TestWithParam<Window> {};

TEST_P(CoveredWindow, BackgroundsReachTheWindowEdgesAndButtonsKeepTheirPlace) {
    const Window w = GetParam();
    Game game({}, w.width, w.height);
    struct Step {
        const char* scene;
        Point tap;  // what leads on to the next scene, design units
    };
    // The main menu, the mode selection, the level settings of the tile swap, its board.
    const Step steps[] = {{"CMainScene", kPlay},
                          {"CModeScene", kModeButtons[1]},
                          {"CLevelScene", Point(160, 85)},
                          {"CPlayScene", Point()}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.scene);
        game.wait(0.5);
        ASSERT_EQ(game.scene(), step.scene);
        plat::Image image;
        ASSERT_TRUE(game.host.capture(image));
        ASSERT_EQ(image.getWidth(), w.width);
        // The bars above and below the design area, at its sides and middle.
        const int barHeight = (w.height - w.width * 3 / 2) / 2;
        ASSERT_GT(barHeight, 2);
        for (const int x : {2, w.width / 2, w.width - 3}) {
            for (const int y : {1, barHeight - 2, w.height - barHeight + 1, w.height - 2}) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                EXPECT_FALSE(Black(At(image, x, y)));
            }
        }
        if (step.tap != Point()) game.host.tap(step.tap);
    }
}

// The Play button is drawn where the fitted design area puts it, whatever the bars show.
TEST_P(CoveredWindow, TheMenuButtonsStayWhereTheFitPutsThem) {
    const Window w = GetParam();
    Game game({}, w.width, w.height);
    game.wait(0.5);
    plat::Image image;
    ASSERT_TRUE(game.host.capture(image));
    const Point at = game.host.designToView(kPlay);
    EXPECT_NEAR(at.x, w.width / 2.0f, 1);
    const Rgb play = At(image, int(at.x), int(at.y));
    EXPECT_GT(play.g, play.r) << "the green Play button";
    EXPECT_GT(play.g, play.b);
}

// The options dialog dims the bars as it dims the design area: every pixel away from its box
// turns to the same mix of what was there and the dimmer's grey.
TEST_P(CoveredWindow, ADialogDimsTheWholeWindow) {
    const Window w = GetParam();
    Game game({}, w.width, w.height);
    game.wait(0.5);
    plat::Image before, after;
    ASSERT_TRUE(game.host.capture(before));
    game.host.tap(kOptions);
    game.wait(0.6);
    ASSERT_TRUE(game.host.capture(after));
    const int barHeight = (w.height - w.width * 3 / 2) / 2;
    // Two corners of each bar and two points of the design area beside the box.
    const int probes[][2] = {{2, 1},
                             {w.width - 3, barHeight - 2},
                             {2, w.height - 2},
                             {w.width - 3, w.height - barHeight + 1},
                             {2, barHeight + 10},
                             {w.width - 3, w.height - barHeight - 10}};
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
        const Rgb was = At(before, p[0], p[1]), now = At(after, p[0], p[1]);
        // Grey 64 at alpha 64 over what was there.
        const auto dimmed = [](int c) { return (c * 191 + 64 * 64 + 127) / 255; };
        EXPECT_NEAR(now.r, dimmed(was.r), 3);
        EXPECT_NEAR(now.g, dimmed(was.g), 3);
        EXPECT_NEAR(now.b, dimmed(was.b), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Tall, CoveredWindow,
                         ::testing::Values(Window{720, 1280}, Window{1080, 1920},
                                           Window{720, 1600}));

}  // namespace

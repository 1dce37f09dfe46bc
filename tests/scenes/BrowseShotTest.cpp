// The picture preview, the more-games list and the mode selection's package button as a
// player sees them, at both scales (the shots land in shots/ for a look by eye). One game a
// test process.
#include <gtest/gtest.h>

#include <cstdlib>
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

Rgb At(Game& game, const plat::Image& image, Point design) {
    const Point p = game.host.designToView(design);
    const unsigned char* px =
        image.getData() +
        (std::size_t(p.y) * image.getWidth() + std::size_t(p.x)) * image.bytesPerPixel();
    return {px[0], px[1], px[2]};
}

int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class BrowseShot : public ::testing::TestWithParam<int> {
protected:
    std::string Name(const std::string& scene) const {
        return "shots/" + scene + "-" + std::to_string(320 * GetParam()) + "x" +
               std::to_string(480 * GetParam()) + ".png";
    }
    // The screen once it has come in whole.
    void Shot(Game& game, const std::string& scene, plat::Image& image) {
        game.host.waitForSceneChange();
        std::string error;
        ASSERT_TRUE(game.host.shot(Name(scene), error)) << error;
        ASSERT_TRUE(game.host.capture(image));
    }
};

TEST_P(BrowseShot, PreviewDrawsEachThumbnailInsideItsFrameAndTheNextPageOthers) {
    Game game({}, 320 * GetParam(), 480 * GetParam());
    game.host.tap(kPlay);
    game.host.stepFrames(1);
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Preview, 0);
    game.host.stepFrames(2);
    ASSERT_EQ(game.scene(), "CPreviewScene");
    plat::Image first, second;
    Shot(game, "preview", first);
    game.host.tap(Point(160, 240));
    game.host.stepFrames(1);
    ASSERT_TRUE(game.host.capture(second));
    const Point cards[] = {{80, 350}, {240, 350}, {80, 190}, {240, 190}};
    int changed = 0;
    for (const Point& card : cards) {
        // The frame's rim (78 units out) against the picture in the middle.
        const Rgb rim = At(game, first, Point(card.x - 77, card.y));
        EXPECT_GT(Distance(At(game, first, card), rim), 30) << card.x << ", " << card.y;
        if (Distance(At(game, first, card), At(game, second, card)) > 30) ++changed;
    }
    EXPECT_GE(changed, 3) << "the next page shows other pictures";
}

TEST_P(BrowseShot, MoreGamesDrawsTheShippedIconsDownTheLeft) {
    Game game({}, 320 * GetParam(), 480 * GetParam());
    game.host.tap(kMore);
    game.host.stepFrames(2);
    ASSERT_EQ(game.scene(), "CMoreScene");
    plat::Image image;
    Shot(game, "more", image);
    // Icons are 64 high with a 5 unit margin: the first row's icon centre is at (37, 448).
    for (int row = 0; row < 4; ++row) {
        const float y = 448 - 64 * row;
        EXPECT_GT(Distance(At(game, image, Point(37, y)), At(game, image, Point(300, y))), 60)
            << "row " << row;
    }
}

TEST_P(BrowseShot, ModeSelectionDrawsThePackageButtonBelowTheModes) {
    Game game({}, 320 * GetParam(), 480 * GetParam());
    game.host.tap(kPlay);
    game.host.stepFrames(2);
    ASSERT_EQ(game.scene(), "CModeScene");
    plat::Image image;
    Shot(game, "mode", image);
    EXPECT_GT(Distance(At(game, image, Point(110, 28)), At(game, image, Point(40, 28))), 60);
    EXPECT_GT(Distance(At(game, image, Point(210, 28)), At(game, image, Point(280, 28))), 60);
}

INSTANTIATE_TEST_SUITE_P(Scales, BrowseShot, ::testing::Values(1, 2));

}  // namespace

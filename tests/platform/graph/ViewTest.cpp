/*
 * Checks how a design area is fitted into a frame of another shape: one scale factor for both
 * axes, with the leftover space split evenly into bars. The first tests work on a plain View with
 * no drawing, giving it a frame size and then a design size and reading back the factor, the
 * viewport and the converted points. The last one draws a scene through the Director and probes
 * pixels on both sides of the edges that the same arithmetic predicts.
 */
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Scene.h"

using namespace graphtest;
using plat::Point;
using plat::Rect;

namespace {

struct FitCase {
    float frameW, frameH, designW, designH;
    float factor;
    Rect viewport;
};

}  // namespace

TEST(ViewTest, UniformFitWithCentredBars) {
    // The factor is the smaller of the two ratios. For 720 x 1280 and 640 x 960 these are 1.125
    // and 1.333, so 1.125 is used: the width is filled, the height takes 960 * 1.125 = 1080
    // pixels, and the remaining 200 become two bars of 100.
    const FitCase cases[] = {
        {320, 480, 320, 480, 1, Rect(0, 0, 320, 480)},
        {640, 960, 640, 960, 1, Rect(0, 0, 640, 960)},
        {720, 1280, 640, 960, 1.125f, Rect(0, 100, 720, 1080)},  // bars above and below
        {480, 800, 640, 960, 0.75f, Rect(0, 40, 480, 720)},
        {320, 568, 320, 480, 1, Rect(0, 44, 320, 480)},
        {1280, 720, 640, 960, 0.75f, Rect(400, 0, 480, 720)},  // bars left and right
        {1536, 2048, 640, 960, 2048.0f / 960, Rect(85.3333f, 0, 1365.3333f, 2048)},
    };
    for (const FitCase& c : cases) {
        plat::View view;
        view.setFrameSize(c.frameW, c.frameH);
        view.setDesignResolutionSize(c.designW, c.designH);
        SCOPED_TRACE(::testing::Message() << c.frameW << " x " << c.frameH << " for " << c.designW
                                          << " x " << c.designH);
        EXPECT_FLOAT_EQ(view.getScaleFactor(), c.factor);
        // The viewport is compared with a tolerance because expected values such as 85.3333 are
        // rounded.
        EXPECT_NEAR(view.getViewportRect().origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(view.getViewportRect().origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(view.getViewportRect().size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(view.getViewportRect().size.height, c.viewport.size.height, 1e-3);
        EXPECT_EQ(view.getDesignSize(), plat::Size(c.designW, c.designH));
    }
}

// Pixel y grows downwards and scene y upwards. With the design area ending at pixel row 1180,
// pixel y 50 becomes (1180 - 50) / 1.125 = 1004.4444, which is not clamped to the design height of
// 960.
TEST(ViewTest, ViewPixelsBecomeDesignPointsWithTheOriginAtTheBottomLeft) {
    plat::View view;
    view.setFrameSize(720, 1280);
    view.setDesignResolutionSize(640, 960);
    const struct {
        Point pixel, scene;
    } cases[] = {
        {Point(0, 100), Point(0, 960)},            // top left corner of the design area
        {Point(720, 1180), Point(640, 0)},         // bottom right corner
        {Point(360, 640), Point(320, 480)},        // centre
        {Point(360, 50), Point(320, 1004.4444f)},  // in the top bar: above the design area
    };
    for (const auto& c : cases) {
        const Point p = view.convertToScene(c.pixel);
        EXPECT_NEAR(p.x, c.scene.x, 1e-3) << c.pixel.x << ", " << c.pixel.y;
        EXPECT_NEAR(p.y, c.scene.y, 1e-3) << c.pixel.x << ", " << c.pixel.y;
        // Converting back must give the starting pixel, for the point in the bar too.
        const Point back = view.convertToView(p);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
    }
}

// With no design size set, the frame size stands in for it, which makes the factor 1.
TEST(ViewTest, DesignSizeFollowsTheFrameUntilSet) {
    plat::View view;
    view.setFrameSize(320, 480);
    EXPECT_EQ(view.getDesignSize(), plat::Size(320, 480));
    EXPECT_FLOAT_EQ(view.getScaleFactor(), 1);
}

class ViewRenderTest : public GraphTest {};

TEST_F(ViewRenderTest, DesignAreaIsDrawnScaledBetweenBlackBars) {
    useSurface(720, 1280, 640, 960);
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    // Larger than the design area: what falls outside it must not reach the bars.
    auto* cover = plat::ColorLayer::create(0, 255, 0, 255, 2000, 2000);
    // The layer now spans -500 to 1500 on both axes, so it overlaps the 640 x 960 design area on
    // every side.
    cover->setPosition(-500, -500);
    scene->addChild(cover);
    auto* corner = plat::ColorLayer::create(255, 0, 0, 255, 100, 100);  // bottom left design corner
    scene->addChild(corner);
    frame();
    // Rows count from the top and the design area fills 100 to 1179, so 99 and 1180 are the bar
    // rows that touch it.
    EXPECT_TRUE(near(pixel(360, 99), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(360, 100), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(360, 1179), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(360, 1180), {0, 0, 0, 255}));
    // 100 design points are 112.5 pixels: the red square's edges lie near 112 pixels
    // from the design area's bottom left corner (probes keep clear of the rounding).
    EXPECT_TRUE(near(pixel(0, 1179), {255, 0, 0, 255}));
    // Measured up from the bottom edge at row 1180: 110 pixels is still inside the square's 112.5,
    // while 115 below is past it.
    EXPECT_TRUE(near(pixel(110, 1180 - 110), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(115, 1179), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(10, 1180 - 115), {0, 255, 0, 255}));
}

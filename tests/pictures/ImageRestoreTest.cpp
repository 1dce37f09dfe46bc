/*
 * Checks that a loaded picture refills its texture after the render surface is lost. Two sprites
 * share one picture's texture; the test draws them, replaces the device, sees black, sends the
 * restore signal and draws again. The sprites are never rebuilt, so the pixels can only return
 * through the texture they already hold.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GraphFixture.h"
#include "pictures/Image.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/FileUtils.h"
#include "state/GData.h"

using namespace graphtest;

namespace {

class CImageRestore : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        // Only the plain pictures exist here; the protected names are tried first.
        plat::FileUtils::setPopupNotify(false);
    }
    void TearDown() override {
        plat::FileUtils::setPopupNotify(true);
        GraphTest::TearDown();
    }
};

TEST_F(CImageRestore, SpritesShowThePictureAgainOnceTheSurfaceIsRestored) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    // The 40 x 40 picture is centred on (100, 100), so each probe 10 pixels from the centre falls
    // inside one quarter: red, green, blue and white.
    const std::string path = writePng("picture.png", 40, 40, quadrants(40, 40));
    CImage image;
    ASSERT_TRUE(image.Load(path.c_str(), plat::Image::kPng));
    plat::Sprite* whole = image.CreateSprite();
    plat::Sprite* corner = image.CreateSprite(plat::Rect(20, 20, 20, 20));  // white quarter
    ASSERT_TRUE(whole && corner);
    whole->setPosition(100, 100);
    corner->setPosition(200, 100);
    scene->addChild(whole);
    scene->addChild(corner);
    plat::Texture* texture = image.GetTexture();

    // A picture destroyed before the restore must have left the observers.
    {
        // Its texture must exist, since the point is that the restore signal below does not reach
        // a destroyed picture.
        auto gone = std::make_unique<CImage>();
        ASSERT_TRUE(gone->Load(path.c_str(), plat::Image::kPng));
        ASSERT_NE(gone->GetTexture(), nullptr);
    }

    frame();
    ASSERT_TRUE(near(at(90, 110), {255, 0, 0, 255}));
    ASSERT_TRUE(near(at(110, 90), {255, 255, 255, 255}));
    ASSERT_TRUE(near(at(200, 100), {255, 255, 255, 255}));

    // Replacing the device alone must not bring the pixels back; the restore signal does that.
    ASSERT_TRUE(plat::RenderDevice::createOffscreen(surfaceWidth_, surfaceHeight_));
    frame();
    EXPECT_TRUE(near(at(90, 110), {0, 0, 0, 255})) << "the lost texture shows nothing yet";

    CGData::Instance()->ToggleGlRestore();
    frame();
    EXPECT_TRUE(near(at(90, 110), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(110, 110), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(90, 90), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(200, 100), {255, 255, 255, 255}));
    EXPECT_EQ(image.GetTexture(), texture) << "the same texture object is refilled";
    EXPECT_EQ(whole->getTexture(), texture);
}

}  // namespace

/*
 * Replaces or removes the render device and checks, mostly by sampling pixels, what textures,
 * sprites and labels show afterwards. The usual path is to fill a texture, show it through a
 * sprite in a running scene, draw a frame, recreate the device and draw again. File textures are
 * expected to come back by themselves, raw ones only once initWithData is called again on the same
 * object. Other tests cover refused input, a file texture turned raw, and the spare streaming
 * textures.
 */
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/TextLabel.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Texture.h"
#include "plat/render/TextureCache.h"

using namespace graphtest;
using plat::RefPtr;

namespace {

// Builds one opaque colour as tightly packed RGBA, so 20 by 20 gives 1600 bytes. Both sizes are
// widened before multiplying, so the product is not computed in int; a negative size would become
// a huge one.
std::vector<unsigned char> filled(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return rgba;
}

}  // namespace

class DeviceLossTest : public GraphTest {
protected:
    // The headless host's "restore": a fresh offscreen device of the same size.
    void recreateDevice() {
        // A failed ASSERT returns from this helper only: the test is marked as failed, but its
        // body carries on after the call.
        ASSERT_TRUE(plat::RenderDevice::createOffscreen(surfaceWidth_, surfaceHeight_));
    }
};

TEST_F(DeviceLossTest, FileTexturesReloadAndRawTexturesComeBackWhenTheirOwnerRefillsThem) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    const std::string path = writePng("file.png", 20, 20, filled(20, 20, 0, 255, 0));
    plat::Sprite* fromFile = plat::Sprite::create(path);
    ASSERT_NE(fromFile, nullptr);
    fromFile->setPosition(50, 50);
    scene->addChild(fromFile);

    // The owner keeps its pixels, as a picture does, and the texture object.
    const std::vector<unsigned char> picture = filled(20, 20, 255, 0, 0);
    RefPtr<plat::Texture> raw(plat::Texture::create());
    ASSERT_TRUE(raw->initWithData(picture.data(), 4, 20, 20));
    plat::Sprite* first = plat::Sprite::createWithTexture(raw.get());
    // Shows a 10 by 10 part of the same texture, so that one refill has to bring back both a whole
    // and a partial view.
    plat::Sprite* second = plat::Sprite::createWithTexture(raw.get(), plat::Rect(0, 0, 10, 10));
    first->setPosition(150, 50);
    second->setPosition(250, 50);
    scene->addChild(first);
    scene->addChild(second);
    frame();
    ASSERT_TRUE(near(at(50, 50), {0, 255, 0, 255}));
    ASSERT_TRUE(near(at(150, 50), {255, 0, 0, 255}));

    recreateDevice();
    frame();
    // Nothing refilled the raw texture yet: its sprites show nothing.
    EXPECT_TRUE(near(at(150, 50), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(250, 50), {0, 0, 0, 255}));

    // This second loss is answered before the next frame: the cache reloads and the owner refills
    // the raw texture by hand, so the frame must show everything again.
    recreateDevice();
    plat::TextureCache::instance().reloadAllTextures();
    ASSERT_TRUE(raw->initWithData(picture.data(), 4, 20, 20));
    frame();
    EXPECT_TRUE(near(at(50, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(150, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(250, 50), {255, 0, 0, 255}));
    // The refill happens in place. The sprite still points to the same texture object, so no
    // sprite has to be rebuilt or given another texture.
    EXPECT_EQ(first->getTexture(), raw.get());
}

TEST_F(DeviceLossTest, FileTexturesAlsoReloadOnTheirOwnWhenDrawn) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    plat::Sprite* sprite =
        plat::Sprite::create(writePng("file.png", 20, 20, filled(20, 20, 0, 0, 255)));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    frame();
    // Nothing calls reloadAllTextures here, so the reload has to happen as part of drawing the
    // next frame.
    recreateDevice();
    frame();
    EXPECT_TRUE(near(at(50, 50), {0, 0, 255, 255}));
}

TEST_F(DeviceLossTest, RefillingWithNewPixelsShowsThemInExistingSprites) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    RefPtr<plat::Texture> texture(plat::Texture::create());
    const std::vector<unsigned char> red = filled(8, 8, 255, 0, 0);
    ASSERT_TRUE(texture->initWithData(red.data(), 4, 8, 8));
    plat::Sprite* sprite = plat::Sprite::createWithTexture(texture.get());
    sprite->setPosition(40, 40);
    scene->addChild(sprite);
    frame();
    ASSERT_TRUE(near(at(40, 40), {255, 0, 0, 255}));
    // RGB rows, three bytes a pixel.
    const std::vector<unsigned char> yellow(8 * 8 * 3, 255);
    std::vector<unsigned char> rgb = yellow;
    // Clears the third byte of each pixel, which turns white (255, 255, 255) into yellow (255,
    // 255, 0).
    for (std::size_t i = 2; i < rgb.size(); i += 3) rgb[i] = 0;
    // The refill also changes the layout of the texture from four bytes a pixel to three, while
    // the sprite made earlier stays as it is.
    ASSERT_TRUE(texture->initWithData(rgb.data(), 3, 8, 8));
    frame();
    EXPECT_TRUE(near(at(40, 40), {255, 255, 0, 255}));
}

TEST_F(DeviceLossTest, TexturesMadeBeforeAnyDeviceUploadOnFirstUse) {
    // Drops the current device, so everything up to recreateDevice() runs without one.
    plat::RenderDevice::reset();
    EXPECT_FALSE(plat::RenderDevice::hasDevice());
    RefPtr<plat::Texture> texture(plat::Texture::create());
    const std::vector<unsigned char> blue = filled(8, 8, 0, 0, 255);
    ASSERT_TRUE(texture->initWithData(blue.data(), 4, 8, 8));
    // The size is known from initWithData alone, before any pixels can reach a device.
    EXPECT_EQ(texture->pixelsWide(), 8);
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    plat::Sprite* sprite = plat::Sprite::createWithTexture(texture.get());
    sprite->setPosition(40, 40);
    scene->addChild(sprite);
    plat::Director::instance().mainLoop(0);  // no device: nothing drawn, nothing breaks
    // The texture is not refilled after this, so the blue checked below must come from the pixels
    // handed over while there was no device.
    recreateDevice();
    frame();
    EXPECT_TRUE(near(at(40, 40), {0, 0, 255, 255}));
}

TEST_F(DeviceLossTest, BadPixelDataIsRefused) {
    RefPtr<plat::Texture> texture(plat::Texture::create());
    // One complete RGBA pixel, so that each initWithData call below is wrong in one argument only:
    // null data, two bytes a pixel, zero width, then negative height.
    const unsigned char pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(texture->initWithData(nullptr, 4, 1, 1));
    EXPECT_FALSE(texture->initWithData(pixel, 2, 1, 1));
    EXPECT_FALSE(texture->initWithData(pixel, 4, 0, 1));
    EXPECT_FALSE(texture->initWithData(pixel, 4, 1, -1));
    EXPECT_FALSE(texture->reload());  // raw textures have no file
}

TEST_F(DeviceLossTest, TextLabelsDrawTheirTextAgainOnTheNewDevice) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    plat::TextLabel* label = plat::TextLabel::create("MMMM", "Arial", 30);
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 240);
    scene->addChild(label);
    // Counts the bright pixels in a box of 120 by 40 around the label's position, so the result is
    // at most 4800. Pixels with red of 128 or less, such as faint glyph edges, are left out.
    auto ink = [&] {
        int inked = 0;
        for (int y = 220; y < 260; ++y)
            for (int x = 100; x < 220; ++x)
                if (at(float(x), float(y)).r > 128) ++inked;
        return inked;
    };
    frame();
    const int before = ink();
    // Without this lower bound a label that never drew would pass, since 0 before the loss equals
    // 0 after it.
    ASSERT_GT(before, 50);
    recreateDevice();
    frame();
    EXPECT_EQ(ink(), before);
}

TEST_F(DeviceLossTest, RawPixelsTurnAFileTextureIntoARawOne) {
    plat::Texture* texture = plat::TextureCache::instance().addImage(
        writePng("file.png", 4, 4, filled(4, 4, 0, 255, 0)));
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->filePath().empty());
    const std::vector<unsigned char> red = filled(4, 4, 255, 0, 0);
    // Raw pixels cut the tie to the file: the path is emptied, so reload() has nothing to read and
    // fails instead of bringing the green picture back.
    ASSERT_TRUE(texture->initWithData(red.data(), 4, 4, 4));
    EXPECT_TRUE(texture->filePath().empty());
    EXPECT_FALSE(texture->reload());
}

// Spare streaming textures belong to the device they were made on; after a loss the next
// texture of their size is made afresh on the new one.
TEST_F(DeviceLossTest, SpareStreamingTexturesGoWithTheDevice) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    const std::vector<unsigned char> red = filled(8, 8, 255, 0, 0);
    auto letGoOfOne = [&red] {
        // adopt takes over the reference that new gives, and no autorelease pool is involved. The
        // texture therefore dies when the lambda returns, which is what turns its device memory
        // into a spare.
        auto texture = RefPtr<plat::Texture>::adopt(new plat::Texture());
        ASSERT_TRUE(texture->initStreaming(red.data(), 4, 8, 8));
    };
    letGoOfOne();
    ASSERT_EQ(plat::RenderDevice::spareTextureCount(), 1);
    plat::RenderDevice::invalidateTextures();
    EXPECT_EQ(plat::RenderDevice::spareTextureCount(), 0);
    // Makes a spare again, because the first was dropped by invalidateTextures() and replacing the
    // device must be shown to drop one too.
    letGoOfOne();
    ASSERT_EQ(plat::RenderDevice::spareTextureCount(), 1);
    recreateDevice();
    EXPECT_EQ(plat::RenderDevice::spareTextureCount(), 0);

    RefPtr<plat::Texture> texture(plat::Texture::create());
    ASSERT_TRUE(texture->initStreaming(red.data(), 4, 8, 8));
    plat::Sprite* sprite = plat::Sprite::createWithTexture(texture.get());
    sprite->setPosition(40, 40);
    scene->addChild(sprite);
    frame();
    EXPECT_TRUE(near(at(40, 40), {255, 0, 0, 255}));
}

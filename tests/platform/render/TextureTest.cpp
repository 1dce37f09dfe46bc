#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FileBytes.h"
#include "GraphFixture.h"
#include "ImageFixtures.h"
#include "LogCapture.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/media/Image.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Texture.h"
#include "plat/render/TextureCache.h"

using namespace graphtest;

class TextureTest : public GraphTest {};

TEST_F(TextureTest, LoadFailuresLogOneLineNamingTheFileAndTheReason) {
    const std::string missing = folder() + "missing.png";
    const std::string broken = folder() + "broken.jpg";
    WriteBytes(broken, std::vector<unsigned char>(64, 0x33));
    auto fromFile = [](const std::string& path) {
        plat::RefPtr<plat::Texture> texture(plat::Texture::create());
        return texture->initWithFile(path);
    };
    auto fromCache = [](const std::string& path) {
        return plat::TextureCache::instance().addImage(path) != nullptr;
    };
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> load;
        std::string path;
        const char* tag;
        const char* reason;
    };
    const Case cases[] = {
        {"missing file", fromFile, missing, "texture", "missing"},
        {"broken file", fromFile, broken, "image", "Not a JPEG file"},
        {"missing file through the cache", fromCache, missing, "texture", "missing"},
        {"broken file through the cache", fromCache, broken, "image", "Not a JPEG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(c.load(c.path));
        EXPECT_TRUE(log.isOneLine(c.tag, {c.path, c.reason})) << log.all();
    }
}

TEST_F(TextureTest, RawPixelsOverThePixelLimitAreRefused) {
    const std::size_t saved = plat::Image::maxPixels();
    plat::Image::setMaxPixels(64 * 64);
    const std::vector<unsigned char> pixels(65 * 64 * 4, 200);
    plat::RefPtr<plat::Texture> texture(plat::Texture::create());
    {
        LogCapture log;
        EXPECT_TRUE(texture->initWithData(pixels.data(), 4, 64, 64));
        EXPECT_TRUE(log.lines().empty()) << log.all();
    }
    {
        LogCapture log;
        EXPECT_FALSE(texture->initWithData(pixels.data(), 4, 65, 64));
        EXPECT_TRUE(log.isOneLine("texture", {"65 x 64", "over the limit of 4096 pixels"}))
            << log.all();
    }
    // The refused pixels left the texture as it was.
    EXPECT_EQ(texture->pixelsWide(), 64);
    plat::Image::setMaxPixels(saved);
}

// RGB rows are widened to RGBA several pixels at a time; widths around that step and rows
// with bytes to spare at their end must still give every pixel its own colour.
TEST_F(TextureTest, RgbRowsOfAnyWidthAndSpacingArriveExactly) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    struct Case {
        int width;
        std::size_t spare;  // bytes after each row
    } cases[] = {{1, 0}, {3, 0}, {4, 0}, {5, 2}, {8, 0}, {9, 7}, {13, 1}};
    const int height = 3;
    auto colour = [](int x, int y, int c) { return (unsigned char)(x * 19 + y * 71 + c * 101); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const std::size_t rowBytes = std::size_t(c.width) * 3 + c.spare;
        std::vector<unsigned char> rgb(rowBytes * height, 0xee);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int ch = 0; ch < 3; ++ch) rgb[y * rowBytes + x * 3 + ch] = colour(x, y, ch);
        for (bool streaming : {false, true}) {
            SCOPED_TRACE(streaming ? "streaming" : "static");
            plat::RefPtr<plat::Texture> texture(plat::Texture::create());
            ASSERT_TRUE(streaming
                            ? texture->initStreaming(rgb.data(), 3, c.width, height, rowBytes)
                            : texture->initWithData(rgb.data(), 3, c.width, height, rowBytes));
            scene->removeAllChildren();
            plat::Sprite* sprite = plat::Sprite::createWithTexture(texture.get());
            sprite->setAnchorPoint(plat::Point(0, 1));
            sprite->setPosition(10, 470);  // top left at surface pixel (10, 10)
            scene->addChild(sprite);
            frame();
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const Pixel want{colour(x, y, 0), colour(x, y, 1), colour(x, y, 2), 255};
                    ASSERT_TRUE(near(pixel(10 + x, 10 + y), want, 0)) << x << ", " << y;
                }
            }
        }
    }
    const unsigned char pixel[3] = {1, 2, 3};
    plat::RefPtr<plat::Texture> texture(plat::Texture::create());
    EXPECT_FALSE(texture->initWithData(pixel, 3, 1, 1, 2)) << "rows shorter than their pixels";
}

// A tall texture is filled in bands of rows; every row must land in its own place, from
// RGB or RGBA rows with or without bytes to spare.
TEST_F(TextureTest, EveryRowOfATallTextureArrivesInItsPlace) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    const int width = 256, height = 2100;
    // Each pixel its own colour: a band filled from the wrong rows shows.
    auto want = [](int x, int y) { return Pixel{y & 255, y >> 8, x, 255}; };
    struct Case {
        int bytesPerPixel;
        std::size_t spare;
    } cases[] = {{3, 0}, {3, 5}, {4, 0}, {4, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytesPerPixel * 100 + int(c.spare));
        const std::size_t rowBytes = std::size_t(width) * c.bytesPerPixel + c.spare;
        std::vector<unsigned char> data(rowBytes * height, 0xee);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Pixel p = want(x, y);
                unsigned char* to = &data[y * rowBytes + x * c.bytesPerPixel];
                to[0] = p.r, to[1] = p.g, to[2] = p.b;
                if (c.bytesPerPixel == 4) to[3] = 255;
            }
        }
        plat::RefPtr<plat::Texture> texture(plat::Texture::create());
        ASSERT_TRUE(texture->initWithData(data.data(), c.bytesPerPixel, width, height, rowBytes));
        scene->removeAllChildren();
        plat::Sprite* sprite = plat::Sprite::createWithTexture(texture.get());
        sprite->setAnchorPoint(plat::Point(0, 1));
        scene->addChild(sprite);
        // The surface shows 480 rows at a time; the sprite moves up to show the next ones.
        for (int top = 0; top < height; top += surfaceHeight_) {
            sprite->setPosition(0, float(surfaceHeight_ + top));
            frame();
            for (int y = top; y < std::min(height, top + surfaceHeight_); ++y) {
                for (int x = 0; x < width; ++x) {
                    ASSERT_TRUE(near(pixel(x, y - top), want(x, y), 0)) << x << ", " << y;
                }
            }
        }
    }
}

// A texture without alpha is copied rather than blended, but only at full opacity: a faded
// one must still show what lies beneath, whether it is static or streaming.
TEST_F(TextureTest, AnOpaqueTextureStillBlendsWhenFaded) {
    const std::vector<unsigned char> white(8 * 8 * 4, 255);
    std::vector<unsigned char> red(8 * 8 * 3, 0);
    for (std::size_t i = 0; i < red.size(); i += 3) red[i] = 255;
    for (bool streaming : {false, true}) {
        SCOPED_TRACE(streaming ? "streaming" : "static");
        plat::Scene* scene = plat::Scene::create();
        plat::Director::instance().runWithScene(scene);
        plat::RefPtr<plat::Texture> under(plat::Texture::create());
        plat::RefPtr<plat::Texture> over(plat::Texture::create());
        ASSERT_TRUE(under->initWithData(white.data(), 4, 8, 8));
        ASSERT_TRUE(streaming ? over->initStreaming(red.data(), 3, 8, 8)
                              : over->initWithData(red.data(), 3, 8, 8));
        EXPECT_TRUE(over->isOpaque());
        EXPECT_FALSE(under->isOpaque());
        plat::Sprite* back = plat::Sprite::createWithTexture(under.get());
        plat::Sprite* front = plat::Sprite::createWithTexture(over.get());
        back->setPosition(40, 40);
        front->setPosition(40, 40);
        scene->addChild(back);
        scene->addChild(front);
        frame();
        EXPECT_TRUE(near(at(40, 40), {255, 0, 0, 255}));
        front->setOpacity(128);
        frame();
        EXPECT_TRUE(near(at(40, 40), {255, 127, 127, 255}, 4));
    }
}

// Atlases make a streaming texture of the same size over and over: one let go of keeps its
// device memory for the next of its size, which must show only its own pixels.
TEST_F(TextureTest, AStreamingTextureLetGoOfServesTheNextOfItsSizeOnly) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    auto make = [](bool streaming, int width, unsigned char r, unsigned char g, int height = 8) {
        std::vector<unsigned char> rgb(std::size_t(width) * height * 3, 0);
        for (std::size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = r;
            rgb[i + 1] = g;
        }
        // Not autoreleased: it goes as soon as the caller lets go of it.
        auto texture = plat::RefPtr<plat::Texture>::adopt(new plat::Texture());
        EXPECT_TRUE(streaming ? texture->initStreaming(rgb.data(), 3, width, height)
                              : texture->initWithData(rgb.data(), 3, width, height));
        return texture;
    };
    make(true, 8, 255, 0);
    EXPECT_EQ(plat::RenderDevice::spareTextureCount(), 1);
    plat::RefPtr<plat::Texture> wider = make(true, 9, 0, 0);
    EXPECT_EQ(plat::RenderDevice::spareTextureCount(), 1) << "another size makes its own";
    make(false, 8, 0, 0);
    EXPECT_EQ(plat::RenderDevice::spareTextureCount(), 1) << "only streaming textures are kept";
    plat::RefPtr<plat::Texture> green = make(true, 8, 0, 255);
    EXPECT_EQ(plat::RenderDevice::spareTextureCount(), 0);

    plat::Sprite* sprite = plat::Sprite::createWithTexture(green.get());
    sprite->setAnchorPoint(plat::Point(0, 1));
    sprite->setPosition(10, 470);  // top left at surface pixel (10, 10)
    scene->addChild(sprite);
    frame();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_TRUE(near(pixel(10 + x, 10 + y), {0, 255, 0, 255}, 0)) << x << ", " << y;

    // However many go, only a few are kept, in at most 16 MB: two 8 MB atlases, not three.
    for (int width = 20; width < 30; ++width) make(true, width, 0, 0);
    EXPECT_LE(plat::RenderDevice::spareTextureCount(), 4);
    for (int width = 2046; width <= 2048; ++width) make(true, width, 0, 0, 1024);
    EXPECT_EQ(plat::RenderDevice::spareTextureCount(), 2);
}

namespace {

// A PNG of one kind whose every row differs from the rows one or more bands away.
struct PngKind {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    bool withTrns;
};

fixtures::PngLayout layoutOf(const PngKind& kind, int width, int height) {
    fixtures::PngLayout png = fixtures::PngLayout::of(width, height, kind.colorType, kind.bitDepth);
    png.interlaced = kind.interlaced;
    // 251 is prime, so a band shifted by any number of whole bands shows other values.
    auto value = [](int x, int y, int k) {
        return (unsigned char)((x * 5 + y * 3 + k * 89) % 251);
    };
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 256; ++i)
            png.palette.push_back(
                {(unsigned char)i, (unsigned char)(255 - i), (unsigned char)(i * 7)});
        if (kind.withTrns)
            for (int i = 0; i < 256; ++i) png.trnsAlpha.push_back((unsigned char)(i * 3));
    }
    const int samples = kind.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                        : kind.colorType == PNG_COLOR_TYPE_RGB     ? 3
                                                                   : 1;
    for (int y = 0; y < height; ++y) {
        std::vector<unsigned char> row;
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < samples; ++k) {
                row.push_back(value(x, y, k));
                if (kind.bitDepth == 16) row.push_back((unsigned char)(x + y));
            }
        }
        png.rows.push_back(std::move(row));
    }
    return png;
}

}  // namespace

// A picture file goes to the device a band of rows at a time, with no buffer of the whole
// picture; every kind of PNG, and a JPEG, must show exactly what the same file decoded whole
// shows, in every band, the short last one too, and also when the texture is made before there
// is a device.
TEST_F(TextureTest, APictureFileFilledInBandsShowsThePictureDecodedWhole) {
    // Bands of 256 rows of 1024 pixels: the last of the 600 rows has 88.
    const int width = 1024, height = 600;
    useSurface(width, height, width, height);
    struct Picture {
        std::string name;
        std::vector<unsigned char> bytes;
        int format;
    };
    std::vector<Picture> pictures;
    const PngKind kinds[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey, 16 bits", PNG_COLOR_TYPE_GRAY, 16, false, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"RGB, interlaced", PNG_COLOR_TYPE_RGB, 8, true, false},
    };
    for (const PngKind& kind : kinds)
        pictures.push_back(
            {kind.name, fixtures::makePng(layoutOf(kind, width, height)), plat::Image::kPng});
    pictures.push_back(
        {"JPEG",
         fixtures::makeJpeg(
             width, height,
             [](int x, int y) {
                 return fixtures::Rgb{(unsigned char)x, (unsigned char)y, (unsigned char)(y >> 2)};
             }),
         plat::Image::kJpeg});
    auto show = [&](plat::Texture* texture) {
        plat::Scene* scene = plat::Scene::create();
        // A grey ground, so that a wrong alpha shows too.
        scene->addChild(plat::ColorLayer::create(90, 90, 90, 255, float(width), float(height)));
        if (texture) {
            plat::Sprite* sprite = plat::Sprite::createWithTexture(texture);
            sprite->setAnchorPoint(plat::Point(0, 0));
            scene->addChild(sprite);
        }
        plat::Director::instance().runWithScene(scene);
        frame();
        return pixels_;
    };
    const std::vector<unsigned char> ground = show(nullptr);
    for (const Picture& picture : pictures) {
        const std::string path = folder() + "banded";
        WriteBytes(path, picture.bytes);
        plat::Image image;
        ASSERT_TRUE(
            image.initWithImageData(picture.bytes.data(), picture.bytes.size(), picture.format));
        plat::RefPtr<plat::Texture> whole(plat::Texture::create());
        ASSERT_TRUE(whole->initWithImage(image));
        const std::vector<unsigned char> want = show(whole.get());
        ASSERT_NE(want, ground) << picture.name << ": the picture decoded whole shows nothing";
        for (bool device : {true, false}) {
            SCOPED_TRACE(picture.name + (device ? "" : ", made without a device"));
            if (!device) plat::RenderDevice::reset();
            plat::RefPtr<plat::Texture> banded(plat::Texture::create());
            ASSERT_TRUE(banded->initWithFile(path));
            EXPECT_EQ(banded->isOpaque(), !image.hasAlpha());
            if (!device) useSurface(width, height, width, height);
            const std::vector<unsigned char> got = show(banded.get());
            ASSERT_EQ(got.size(), want.size());
            const std::size_t rowBytes = std::size_t(width) * 4;
            for (int y = 0; y < height; ++y) {
                ASSERT_TRUE(std::equal(got.begin() + y * rowBytes, got.begin() + (y + 1) * rowBytes,
                                       want.begin() + y * rowBytes))
                    << "row " << y;
            }
        }
    }
}

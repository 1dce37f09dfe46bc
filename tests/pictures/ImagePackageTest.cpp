/*
 * Exercises the packing of JPEG files into one RGB atlas and into a list that opens further
 * atlases. Each test writes small pictures into a temporary folder and adds them by path; that
 * path is also the key for looking up rectangles, pixels and sprites. Pictures go left to right on
 * shelves, so the expected positions follow from the sizes added so far and the order of the
 * calls. Placement tests read the rectangles, copy tests compare atlas bytes with a separate
 * decode, and the last one draws a frame before and after the render device is replaced.
 */
#include "pictures/ImagePackage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphFixture.h"
#include "ImageFixtures.h"
#include "LogCapture.h"
#include "pictures/Image.h"
#include "pictures/ImagePackages.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Texture.h"
#include "plat/system/FileUtils.h"

using namespace graphtest;

namespace {

class ImagePackageTest : public GraphTest {
protected:
    // The popup switch is a static setting shared by the whole process, so it is turned off only
    // after the base set-up and turned on again before the base tear-down.
    void SetUp() override {
        GraphTest::SetUp();
        // Only plain pictures exist here; the protected names are tried first.
        plat::FileUtils::setPopupNotify(false);
    }
    void TearDown() override {
        plat::FileUtils::setPopupNotify(true);
        GraphTest::TearDown();
    }

    // Returns the path of the written file, which is what the tests hand to AddJpg and later to
    // the lookups. The fill is one flat colour because the callers care about size and place, or
    // about a colour compared with some tolerance.
    std::string jpeg(const std::string& name, int w, int h, fixtures::Rgb colour) {
        return files.write(name, fixtures::makeJpeg(w, h, [colour](int, int) { return colour; }));
    }
    // A picture whose every pixel differs from its neighbours, so a wrong block shows.
    std::string noisy(const std::string& name, int w, int h) {
        // The casts wrap modulo 256. At (36, 22) red is 36 * 7 + 22 * 3 = 318, stored as 62, so
        // the pattern keeps varying on pictures far wider than 256 / 7 pixels.
        return files.write(name, fixtures::makeJpeg(w, h, [](int x, int y) {
                               return fixtures::Rgb{(unsigned char)(x * 7 + y * 3),
                                                    (unsigned char)(x * y),
                                                    (unsigned char)(255 - x * 5 + y)};
                           }));
    }

    TempDir files;
};

::testing::AssertionResult rectIs(const CImagePackage& atlas, const std::string& name, float x,
                                  float y, float w, float h) {
    // Exact float comparison is sound here because the expected values are small whole numbers. A
    // name without a rectangle gives its own message, so a picture that was never packed is not
    // mistaken for one in the wrong place.
    plat::Rect r;
    if (!atlas.GetRect(name.c_str(), r)) return ::testing::AssertionFailure() << "not packed";
    if (r.origin.x == x && r.origin.y == y && r.size.width == w && r.size.height == h)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << r.origin.x << ", " << r.origin.y << ") "
                                         << r.size.width << " x " << r.size.height;
}

// The atlas pixel (x, y), RGB.
fixtures::Rgb atlasPixel(const CImagePackage& atlas, int x, int y) {
    // Rows follow each other without padding, three bytes a pixel, and the stride is the rounded
    // atlas width. In a 64 wide atlas pixel (11, 1) starts at byte (64 + 11) * 3 = 225. Nothing
    // checks the range, so x and y must lie inside the atlas.
    const unsigned char* p =
        atlas.GetPixels() + (std::size_t(y) * std::size_t(atlas.GetWidth()) + x) * 3;
    return {p[0], p[1], p[2]};
}

TEST_F(ImagePackageTest, SidesAreRoundedUpToAMultipleOfEight) {
    // 1001 becomes 126 * 8 = 1008, while 1000 and 8 are multiples already and stay. Zero stays
    // zero instead of growing to one block of eight.
    struct Case {
        int side, used;
    } cases[] = {{1000, 1000}, {1001, 1008}, {1, 8}, {8, 8}, {0, 0}};
    for (const Case& c : cases) {
        CImagePackage atlas(c.side, c.side);
        EXPECT_EQ(atlas.GetWidth(), c.used) << c.side;
        EXPECT_EQ(atlas.GetHeight(), c.used) << c.side;
    }
    // The rounded size is really there: a picture as wide as it fits.
    CImagePackage atlas(1001, 1001);
    // 1008 is wider than the 1001 asked for, so this add succeeds only if placement uses the
    // rounded width as its limit.
    const std::string wide = jpeg("wide.jpg", 1008, 8, {200, 40, 40});
    EXPECT_TRUE(atlas.AddJpg(wide.c_str()));
    EXPECT_TRUE(rectIs(atlas, wide, 0, 0, 1008, 8));
}

// Three pictures take 900 of 1024 pixels and a fourth would need 1200, which holds across and down
// alike, so nine is the most that fits.
TEST_F(ImagePackageTest, FillsThreeShelvesOfThreeAndTheTenthGoesToASecondAtlas) {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i)
        names.push_back(jpeg(std::to_string(i) + ".jpg", 300, 300, {200, 40, 40}));

    CImagePackage atlas(1024, 1024);
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(atlas.AddJpg(names[i].c_str())) << i;
        // Column is i % 3 and shelf is i / 3: picture 7 is expected at (300, 600).
        EXPECT_TRUE(rectIs(atlas, names[i], float(i % 3 * 300), float(i / 3 * 300), 300, 300)) << i;
    }
    // The tenth would need a shelf from 900 to 1200. The status must be kFull, not kRefused,
    // because the picture would fit an empty atlas, and the failed name must not be left
    // registered.
    EXPECT_FALSE(atlas.AddJpg(names[9].c_str()));
    EXPECT_EQ(atlas.GetStatus(), CImagePackage::kFull);
    EXPECT_FALSE(atlas.IsExist(names[9].c_str()));

    // The same ten pictures through the list: the ninth closes the first atlas at (600, 600), and
    // the tenth starts the second at its origin. The list's own lookup must find a name whichever
    // atlas holds it.
    CImagePackages list(1024, 1024);
    for (const std::string& name : names) ASSERT_TRUE(list.AddJpg(name.c_str())) << name;
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(rectIs(*list.GetPackage(0), names[8], 600, 600, 300, 300));
    EXPECT_TRUE(rectIs(*list.GetPackage(1), names[9], 0, 0, 300, 300));
    EXPECT_FALSE(list.GetPackage(0)->IsExist(names[9].c_str()));
    EXPECT_TRUE(list.IsExist(names[9].c_str()));
}

TEST_F(ImagePackageTest, ShelvesGrowWithTheirTallestPicture) {
    const std::string a = jpeg("a.jpg", 40, 10, {10, 10, 10});
    const std::string b = jpeg("b.jpg", 30, 25, {10, 10, 10});
    const std::string c = jpeg("c.jpg", 20, 5, {10, 10, 10});
    // The first shelf starts 10 tall with a and becomes 25 tall when b joins it. Both keep y = 0,
    // since pictures line up at the top of their shelf, and the next shelf starts at 25, not at
    // 10.
    CImagePackage atlas(80, 80);
    ASSERT_TRUE(atlas.AddJpg(a.c_str()));
    ASSERT_TRUE(atlas.AddJpg(b.c_str()));
    ASSERT_TRUE(atlas.AddJpg(c.c_str()));  // 70 + 20 > 80: a new shelf below the 25 tall one
    EXPECT_TRUE(rectIs(atlas, a, 0, 0, 40, 10));
    EXPECT_TRUE(rectIs(atlas, b, 40, 0, 30, 25));
    EXPECT_TRUE(rectIs(atlas, c, 0, 25, 20, 5));
}

TEST_F(ImagePackageTest, FullSizeCopyKeepsEveryDecodedPixel) {
    const std::string name = noisy("n.jpg", 37, 23);
    // A separate decode of the same file is the reference. Both sides come from the same JPEG
    // data, so the bytes can be compared exactly although the format is lossy.
    CImage decoded;
    ASSERT_TRUE(decoded.Load(name.c_str()));
    CImagePackage atlas(64, 64);
    // A picture 11 wide goes in first so that the one under test starts at x = 11. A copy that
    // ignored its horizontal offset would pass at x = 0 but fails here.
    ASSERT_TRUE(atlas.AddJpg(jpeg("first.jpg", 11, 5, {0, 0, 0}).c_str()));
    ASSERT_TRUE(atlas.AddJpg(name.c_str()));
    ASSERT_TRUE(rectIs(atlas, name, 11, 0, 37, 23));
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            const unsigned char* want = decoded.getData() + (std::size_t(y) * 37 + x) * 3;
            const fixtures::Rgb got = atlasPixel(atlas, 11 + x, y);
            ASSERT_EQ(got.r, want[0]) << x << ", " << y;
            ASSERT_EQ(got.g, want[1]) << x << ", " << y;
            ASSERT_EQ(got.b, want[2]) << x << ", " << y;
        }
    }
}

TEST_F(ImagePackageTest, FactorTwoAveragesEachBlockAndDropsAnOddLastRowAndColumn) {
    // Both sides give 150, because 301 / 2 drops the remainder. With 301 the source rows are still
    // 301 pixels apart, so a reader that stepped by 300 would slant the picture.
    for (int side : {300, 301}) {
        const std::string name = noisy("f" + std::to_string(side) + ".jpg", side, side);
        CImage decoded;
        ASSERT_TRUE(decoded.Load(name.c_str()));
        CImagePackage atlas(1024, 1024);
        ASSERT_TRUE(atlas.AddJpg(name.c_str(), 2));
        ASSERT_TRUE(rectIs(atlas, name, 0, 0, 150, 150)) << side;
        for (int j = 0; j < 150; ++j) {
            for (int i = 0; i < 150; ++i) {
                // Sums the 2 x 2 source block per channel. Atlas pixel (1, 2) covers source
                // columns 2 and 3 in rows 4 and 5.
                int sum[3] = {0, 0, 0};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        for (int ch = 0; ch < 3; ++ch)
                            sum[ch] += decoded.getData()[(std::size_t(2 * j + dy) * side +
                                                          std::size_t(2 * i + dx)) *
                                                             3 +
                                                         ch];
                const fixtures::Rgb got = atlasPixel(atlas, i, j);
                // The average is cut, not rounded: samples 10, 11, 11 and 11 sum to 43 and must
                // give 10. A change to rounding in the packer would fail here.
                ASSERT_EQ(got.r, sum[0] / 4) << side << ": " << i << ", " << j;
                ASSERT_EQ(got.g, sum[1] / 4) << side << ": " << i << ", " << j;
                ASSERT_EQ(got.b, sum[2] / 4) << side << ": " << i << ", " << j;
            }
        }
    }
}

TEST_F(ImagePackageTest, AddingTwiceSucceedsWithoutMovingTheCursor) {
    const std::string a = jpeg("a.jpg", 50, 50, {1, 2, 3});
    const std::string b = jpeg("b.jpg", 50, 50, {1, 2, 3});
    CImagePackage atlas(256, 256);
    ASSERT_TRUE(atlas.AddJpg(a.c_str()));
    EXPECT_TRUE(atlas.AddJpg(a.c_str()));
    EXPECT_TRUE(atlas.AddJpg(a.c_str(), 2)) << "a packed name is not packed again";
    // The position of b reveals what the repeated adds did. It lands at x = 50, directly after a,
    // only if neither repeat reserved any room.
    ASSERT_TRUE(atlas.AddJpg(b.c_str()));
    EXPECT_TRUE(rectIs(atlas, a, 0, 0, 50, 50));
    EXPECT_TRUE(rectIs(atlas, b, 50, 0, 50, 50));

    // For the list, a repeated name must also leave the count of atlases at one.
    CImagePackages list(256, 256);
    ASSERT_TRUE(list.AddJpg(a.c_str()));
    EXPECT_TRUE(list.AddJpg(a.c_str()));
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(ImagePackageTest, RefusedPicturesOpenNoNewAtlas) {
    struct Case {
        const char* what;
        std::string name;
        int factor;
    } cases[] = {
        {"wider than the atlas", jpeg("wide.jpg", 300, 20, {9, 9, 9}), 1},
        {"taller than the atlas", jpeg("tall.jpg", 20, 300, {9, 9, 9}), 1},
        {"missing", files.path() + "none.jpg", 1},
        {"not a picture", files.write("text.jpg", std::string("no picture here")), 1},
        {"factor zero", jpeg("zero.jpg", 20, 20, {9, 9, 9}), 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new atlas and a new list, so the status and the count belong to that
        // one add.
        CImagePackage atlas(256, 256);
        EXPECT_FALSE(atlas.AddJpg(c.name.c_str(), c.factor)) << c.what;
        EXPECT_EQ(atlas.GetStatus(), CImagePackage::kRefused) << c.what;
        EXPECT_EQ(atlas.CreateSprite(c.name.c_str()), nullptr) << c.what;

        CImagePackages list(256, 256);
        EXPECT_FALSE(list.AddJpg(c.name.c_str(), c.factor)) << c.what;
        // The count stays at one because a refused picture would fail in a fresh atlas too; only a
        // full atlas is a reason to open another.
        EXPECT_EQ(list.GetCount(), 1) << c.what;
        EXPECT_FALSE(list.IsExist(c.name.c_str())) << c.what;
    }
    CImagePackage atlas(256, 256);
    EXPECT_FALSE(atlas.AddJpg(nullptr));
    EXPECT_FALSE(atlas.IsExist(nullptr));
}

// A picture that fits an empty atlas but would reach below the bottom from the current shelf
// is "full" rather than refused, so the list still finds it a place.
TEST_F(ImagePackageTest, APictureTallerThanTheRoomLeftOpensASecondAtlas) {
    // This picture fills the whole width, which forces the next one onto a shelf of its own at y =
    // 100.
    const std::string wide = jpeg("wide.jpg", 256, 100, {9, 9, 9});
    const std::string second = jpeg("second.jpg", 40, 100, {9, 9, 9});  // shelf at y = 100
    const std::string tall = jpeg("tall.jpg", 40, 200, {9, 9, 9});      // 100 + 200 > 256
    CImagePackage atlas(256, 256);
    ASSERT_TRUE(atlas.AddJpg(wide.c_str()));
    ASSERT_TRUE(atlas.AddJpg(second.c_str()));
    // Width is not the obstacle, as 40 + 40 is well under 256. The height is: the current shelf
    // starts at 100 and a further one at 200, and neither leaves 200 pixels.
    EXPECT_FALSE(atlas.AddJpg(tall.c_str()));
    EXPECT_EQ(atlas.GetStatus(), CImagePackage::kFull);

    CImagePackages list(256, 256);
    for (const std::string& name : {wide, second, tall}) ASSERT_TRUE(list.AddJpg(name.c_str()));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(rectIs(*list.GetPackage(0), second, 0, 100, 40, 100));
    EXPECT_TRUE(rectIs(*list.GetPackage(1), tall, 0, 0, 40, 200));
}

// Pictures are decoded straight into the atlas, so a file that breaks off halfway is found
// only after its place was chosen, here on a new shelf; that shelf must not stay open.
TEST_F(ImagePackageTest, APictureThatBreaksOffHalfwayIsRefusedAndLeavesTheShelvesAsTheyWere) {
    const std::string first = jpeg("first.jpg", 60, 20, {9, 9, 9});
    std::vector<unsigned char> bytes = fixtures::makeJpeg(60, 30, [](int x, int y) {
        return fixtures::Rgb{(unsigned char)(x * 9), (unsigned char)(y * 5),
                             (unsigned char)(x ^ y)};
    });
    // Keeping the first two thirds leaves the JPEG header intact, so the size can be read and the
    // failure comes later, in the pixel data.
    bytes.resize(bytes.size() * 2 / 3);
    const std::string broken = files.write("broken.jpg", bytes);
    const std::string small = jpeg("small.jpg", 30, 10, {9, 9, 9});
    // At factor 1 the picture is 60 wide, and 60 + 60 exceeds 100, so it needs a new shelf. At
    // factor 2 it is 30 x 15 and fits beside the first, so there the cursor on the existing shelf
    // must go back.
    for (int factor : {1, 2}) {
        SCOPED_TRACE(factor);
        CImagePackage atlas(100, 100);
        ASSERT_TRUE(atlas.AddJpg(first.c_str()));
        {
            // The capture lives only in this block, so it sees the messages of the broken add and
            // no others.
            LogCapture log;
            EXPECT_FALSE(atlas.AddJpg(broken.c_str(), factor));
            EXPECT_TRUE(log.isOneLine("image", {broken})) << log.all();
        }
        EXPECT_EQ(atlas.GetStatus(), CImagePackage::kRefused);
        EXPECT_FALSE(atlas.IsExist(broken.c_str()));
        // The small picture shows whether the place was given back. Had it been kept, small would
        // land at (60, 20) for factor 1, and at (0, 20) for factor 2, where 90 + 30 exceeds 100.
        ASSERT_TRUE(atlas.AddJpg(small.c_str()));
        EXPECT_TRUE(rectIs(atlas, small, 60, 0, 30, 10)) << "still on the first shelf";
    }
}

// The texture covers only what was packed: right to the widest shelf, down to the lowest. It is
// opaque, so it is copied rather than blended.
TEST_F(ImagePackageTest, TheTextureStopsAtThePackedPictures) {
    const std::string a = jpeg("a.jpg", 50, 20, {1, 2, 3});
    const std::string b = jpeg("b.jpg", 30, 40, {1, 2, 3});
    const std::string c = jpeg("c.jpg", 70, 10, {1, 2, 3});
    CImagePackage atlas(128, 128);
    ASSERT_TRUE(atlas.AddJpg(a.c_str()));
    ASSERT_TRUE(atlas.AddJpg(b.c_str()));
    ASSERT_TRUE(atlas.AddJpg(c.c_str()));  // 80 + 70 > 128: a second shelf at y = 40
    plat::Sprite* sprite = atlas.CreateSprite(c.c_str());
    ASSERT_NE(sprite, nullptr);
    // The first shelf is 50 + 30 = 80 wide and 40 tall, the second 70 wide and 10 tall. The
    // texture is therefore 80 x 50 out of an atlas of 128 x 128.
    EXPECT_EQ(sprite->getTexture()->pixelsWide(), 80);
    EXPECT_EQ(sprite->getTexture()->pixelsHigh(), 50);
    EXPECT_TRUE(sprite->getTexture()->isOpaque());
}

TEST_F(ImagePackageTest, ResetEmptiesTheAtlas) {
    const std::string a = jpeg("a.jpg", 60, 60, {1, 2, 3});
    const std::string b = jpeg("b.jpg", 30, 30, {1, 2, 3});
    CImagePackage atlas(128, 128);
    ASSERT_TRUE(atlas.AddJpg(a.c_str()));
    // A sprite is made first so that the atlas already has a texture when it is reset; afterwards
    // the old name must give no sprite from it.
    ASSERT_NE(atlas.CreateSprite(a.c_str()), nullptr);
    atlas.Reset();
    EXPECT_FALSE(atlas.IsExist(a.c_str()));
    EXPECT_EQ(atlas.CreateSprite(a.c_str()), nullptr);
    ASSERT_TRUE(atlas.AddJpg(b.c_str()));
    // The origin shows that the cursor went back too. Without that, b would sit beside a at x =
    // 60.
    EXPECT_TRUE(rectIs(atlas, b, 0, 0, 30, 30));
}

TEST_F(ImagePackageTest, SpritesShowTheirPictureAndLaterAddsMakeAFreshTexture) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    const std::string red = jpeg("red.jpg", 40, 40, {230, 20, 20});
    const std::string blue = jpeg("blue.jpg", 40, 40, {20, 20, 230});
    CImagePackages list(64, 64);  // room for one 40 x 40 shelf of one: blue opens atlas 2
    ASSERT_TRUE(list.AddJpg(red.c_str()));
    // Here red and blue fit side by side, 80 of 128 pixels, so one atlas serves both. In the 64 x
    // 64 list they cannot share, which gives the test sprites from one shared atlas and from a
    // second atlas.
    CImagePackage atlas(128, 64);
    ASSERT_TRUE(atlas.AddJpg(red.c_str()));
    EXPECT_EQ(atlas.CreateSprite("unknown.jpg"), nullptr);
    plat::Sprite* first = atlas.CreateSprite(red.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(atlas.CreateSprite(red.c_str())->getTexture(), first->getTexture())
        << "one texture per batch of additions";
    // Adding after a sprite was made must lead to another texture on the next request. Both
    // sprites made after it share that one, while the first keeps the texture it was created with.
    ASSERT_TRUE(atlas.AddJpg(blue.c_str()));
    plat::Sprite* again = atlas.CreateSprite(red.c_str());
    plat::Sprite* second = atlas.CreateSprite(blue.c_str());
    ASSERT_TRUE(again && second);
    EXPECT_NE(again->getTexture(), first->getTexture());
    EXPECT_EQ(again->getTexture(), second->getTexture());
    ASSERT_TRUE(list.AddJpg(blue.c_str()));
    ASSERT_EQ(list.GetCount(), 2);
    plat::Sprite* fromList = list.CreateSprite(blue.c_str());
    ASSERT_NE(fromList, nullptr);

    first->setPosition(60, 100);
    second->setPosition(120, 100);
    fromList->setPosition(180, 100);
    scene->addChild(first);
    scene->addChild(second);
    scene->addChild(fromList);
    frame();
    // The tolerance of 8 allows for JPEG loss; the colours are far enough apart that red and blue
    // cannot be confused.
    EXPECT_TRUE(near(at(60, 100), {230, 20, 20, 255}, 8)) << "an earlier sprite keeps its picture";
    EXPECT_TRUE(near(at(120, 100), {20, 20, 230, 255}, 8));
    EXPECT_TRUE(near(at(180, 100), {20, 20, 230, 255}, 8));

    // Order matters: the new device drops the old texture contents, the toggle then has the
    // pictures uploaded again, and only the frame after that can show them. The checks cover the
    // atlas's current texture and the one from the list, not the earlier texture held by the first
    // sprite.
    ASSERT_TRUE(plat::RenderDevice::createOffscreen(surfaceWidth_, surfaceHeight_));
    CGData::Instance()->ToggleGlRestore();
    frame();
    EXPECT_TRUE(near(at(120, 100), {20, 20, 230, 255}, 8)) << "refilled after the device loss";
    EXPECT_TRUE(near(at(180, 100), {20, 20, 230, 255}, 8));
}

}  // namespace

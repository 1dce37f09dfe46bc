// The resources as the game itself reads them: its atlas parser, image decoder and record
// text reader.
#include "ResourceFiles.h"

#include "foundation/Ini.h"
#include "plat/media/AtlasPlist.h"
#include "plat/media/Image.h"

#include <gtest/gtest.h>

#include "state/PuzzleData.h"

using namespace restest;

TEST(GameReadersTest, AtlasDescriptionsParseWithTheGamesReader) {
    // Indexed by scale, so slot 0 stays unused.
    std::size_t count[3] = {0, 0, 0};
    for (int scale = 1; scale <= 2; ++scale) {
        const Bytes xml = readFile(resourceDir(scale) + "main.plist");
        plat::AtlasDescription atlas;
        ASSERT_TRUE(plat::parseAtlasPlist(std::string(xml.begin(), xml.end()), atlas)) << scale;
        EXPECT_EQ(atlas.textureFileName, "main.png");
        count[scale] = atlas.frames.size();
        for (const auto& f : atlas.frames) {
            EXPECT_FALSE(f.rotated) << f.name;
            EXPECT_EQ(f.sourceSize.width, f.frame.size.width) << f.name;
        }
    }
    EXPECT_EQ(count[1], count[2]);
    // This is 104, a lower bound only; the atlas may hold more frames.
    EXPECT_GE(count[1], 26u * 3 + 26);
}

TEST(GameReadersTest, ProtectedPicturesDecodeWithTheGamesDecoder) {
    for (int scale = 1; scale <= 2; ++scale) {
        // The jigsaw crops its picture to n cells of 300 * scale / n; 7 leaves an odd side.
        const int side = 7 * (300 * scale / 7);
        for (int i = 1; i <= 24; ++i) {
            Bytes b = readFile(resourceDir(scale) + "builtin/" + std::to_string(i) + ".jpg.cpt");
            // The decoder is given the bytes only after openContainer has run on them, and a
            // failure here ends the test.
            ASSERT_TRUE(openContainer(b)) << i;
            plat::Image plain, rgba;
            ASSERT_TRUE(plain.initWithImageData(b.data(), b.size(), plat::Image::kJpeg)) << i;
            EXPECT_EQ(plain.getWidth(), 300 * scale);
            // JPEG stores no alpha channel, so the plain form must not report one.
            EXPECT_FALSE(plain.hasAlpha());
            // side is 7 * 42 = 294 at scale 1 and 7 * 85 = 595 at scale 2, because the division
            // drops the remainder; the picture must come out at that size and not at 300 or 600.
            ASSERT_TRUE(
                rgba.initWithImageData(b.data(), b.size(), plat::Image::kJpegToRgba, side, side));
            EXPECT_EQ(rgba.getWidth(), side);
            EXPECT_EQ(rgba.getHeight(), side);
        }
        for (const char* name : {"builtin/thumb.jpg.cpt", "Info/builtin.jpg.cpt"}) {
            Bytes b = readFile(resourceDir(scale) + name);
            ASSERT_TRUE(openContainer(b)) << name;
            plat::Image image;
            EXPECT_TRUE(image.initWithImageData(b.data(), b.size(), plat::Image::kJpeg)) << name;
        }
    }
}

TEST(GameReadersTest, MasksDecodeWithAlphaAndPlainPicturesLoad) {
    for (int scale = 1; scale <= 2; ++scale) {
        for (int n : CPuzzleData::kPiecesBySize) {
            Bytes b = readFile(resourceDir(scale) + "masko" + std::to_string(n) + ".cpt");
            ASSERT_TRUE(openContainer(b));
            plat::Image mask;
            ASSERT_TRUE(mask.initWithImageData(b.data(), b.size(), plat::Image::kPng));
            EXPECT_TRUE(mask.hasAlpha());
            EXPECT_EQ(mask.bytesPerPixel(), 4);
            // The division is in whole numbers: n = 6 gives 50 at scale 1 and 100 at scale 2.
            EXPECT_EQ(mask.getWidth(), 300 * scale / n);
        }
        // These are loaded from their paths as ordinary PNG files, with no openContainer step.
        for (const char* name : {"main.png", "digit1.png", "digit3.png", "Default.png"}) {
            plat::Image image;
            EXPECT_TRUE(image.initWithPngFile(resourceDir(scale) + name)) << name;
        }
    }
}

TEST(GameReadersTest, CataloguesReadWithTheRecordReader) {
    for (int scale = 1; scale <= 2; ++scale) {
        for (const char* name : {"package.txt", "Info/remotepackage.txt"}) {
            // The path goes in without the .cpt ending, whereas CataloguesTest opens
            // package.txt.cpt by its full name.
            CIni ini((resourceDir(scale) + name).c_str());
            CSection* info = ini.GetSection("Info");
            // The pointers are used on the following lines, so a null must end the test here.
            ASSERT_NE(info, nullptr) << name;
            ASSERT_NE(info->First(), nullptr) << name;
            EXPECT_GE(info->First()->ToInt("version"), 1) << name;
            CSection* packages = ini.GetSection("Package");
            ASSERT_NE(packages, nullptr) << name;
            CRecord* builtin = packages->First();
            ASSERT_NE(builtin, nullptr) << name;
            EXPECT_EQ(builtin->ToString("name"), "builtin");
            EXPECT_EQ(builtin->ToString("location"), "memory");
            EXPECT_EQ(builtin->ToInt("count"), 24);
            EXPECT_EQ(builtin->ToInt("id"), 1);
            // Next goes on from the First call above; null means that builtin is the only record
            // of the section.
            EXPECT_EQ(packages->Next(), nullptr) << name;
        }
        CIni more((resourceDir(scale) + "zzz.txt").c_str());
        CSection* games = more.GetSection("Games");
        ASSERT_NE(games, nullptr);
        int rows = 0;
        // The section keeps the position between First and Next, so a second walk over games
        // inside this loop would disturb it.
        for (CRecord* r = games->First(); r; r = games->Next(), ++rows) {
            EXPECT_FALSE(r->ToString("name").empty());
            // The icon is a name relative to the folder of the same scale, and reading it must
            // yield bytes.
            EXPECT_FALSE(readFile(resourceDir(scale) + r->ToString("icon")).empty())
                << r->ToString("icon");
        }
        EXPECT_GE(rows, 3);
        ASSERT_NE(more.GetSection("Info"), nullptr);
        EXPECT_EQ(more.GetSection("Info")->First()->ToInt("random"), 0);
    }
}

/*
 * Loads the picture files of both scales from disk, decodes them and checks their sizes and
 * content. Protected pictures pass through one helper that reads, deciphers and decodes, while the
 * plain backgrounds and digit strips go straight from readFile to a decoder. Pictures are compared
 * by averaged pixel blocks, so one measure serves two pictures of equal size as well as a picture
 * and its double-sized form. The tests share no state and can run in any order.
 */
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace restest;

namespace {

// The checks are EXPECT_ ones because ASSERT_ needs a function returning void, so the later steps
// still run after a failed one and the result may be an empty Decoded. The size is tested before
// openContainer, which works on the vector in place.
Decoded loadProtectedJpeg(const std::string& path) {
    Bytes bytes = readFile(path);
    Decoded d;
    EXPECT_FALSE(bytes.empty()) << path << " is missing";
    EXPECT_EQ(bytes.size() % 8, 0u) << path;
    EXPECT_TRUE(openContainer(bytes)) << path << " does not decipher";
    EXPECT_TRUE(decodeJpeg(bytes, d)) << path << " is not a JPEG";
    return d;
}

// Mean absolute channel difference between a picture and another one of `factor` times its
// size, compared block by block.
double difference(const Decoded& small, const Decoded& big, int factor) {
    double sum = 0;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Each small pixel is set against the mean of its factor x factor block. With
                // factor 2, pixel (1, 0) covers x 2 to 3 and y 0 to 1 of the big picture; block
                // values 10, 20, 30 and 40 average 25, which adds 5 against a small value of 20.
                // The big picture must be at least factor times as wide and high for the index to
                // stay inside its pixels.
                double avg = 0;
                for (int j = 0; j < factor; ++j)
                    for (int i = 0; i < factor; ++i)
                        avg +=
                            big.pixels[(std::size_t(y * factor + j) * big.width + x * factor + i) *
                                           3 +
                                       c];
                avg /= factor * factor;
                sum += std::fabs(avg - small.pixels[(std::size_t(y) * small.width + x) * 3 + c]);
            }
    return sum / (double(small.width) * small.height * 3);
}

}  // namespace

TEST(PicturesTest, BuiltinPicturesAreProtectedJpegsOfTheBoardSize) {
    for (int scale = 1; scale <= 2; ++scale)
        for (int i = 1; i <= 24; ++i) {
            const std::string name = resourceDir(scale) + "builtin/" + std::to_string(i) + ".jpg";
            const Decoded d = loadProtectedJpeg(name + ".cpt");
            EXPECT_EQ(d.width, 300 * scale) << name;
            EXPECT_EQ(d.height, 300 * scale) << name;
            // Only the protected form ships; a plain copy would be loaded second anyway.
            EXPECT_TRUE(readFile(name).empty()) << name;
        }
    // A missing file reads as empty, so this pins the end of the set: 24 is the last picture.
    EXPECT_TRUE(readFile(resourceDir(1) + "builtin/25.jpg.cpt").empty());
}

TEST(PicturesTest, LargePicturesShowTheSameImageAsTheNormalOnes) {
    for (int i = 1; i <= 24; ++i) {
        const std::string name = "builtin/" + std::to_string(i) + ".jpg.cpt";
        const Decoded normal = loadProtectedJpeg(resourceDir(1) + name);
        const Decoded large = loadProtectedJpeg(resourceDir(2) + name);
        // Fatal, because difference() with factor 2 indexes the large picture on the assumption
        // that it is twice as wide.
        ASSERT_EQ(large.width, 2 * normal.width);
        EXPECT_LT(difference(normal, large, 2), 12.0) << name;
    }
}

TEST(PicturesTest, BuiltinPicturesDifferFromEachOtherAndAreNotFlat) {
    std::vector<Decoded> pictures;
    for (int i = 1; i <= 24; ++i)
        pictures.push_back(
            loadProtectedJpeg(resourceDir(1) + "builtin/" + std::to_string(i) + ".jpg.cpt"));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The standard deviation over all channel values together: one even grey gives 0, half
        // black and half white gives 127.5.
        double mean = 0, var = 0;
        for (std::uint8_t v : pictures[i].pixels) mean += v;
        mean /= double(pictures[i].pixels.size());
        for (std::uint8_t v : pictures[i].pixels) var += (v - mean) * (v - mean);
        EXPECT_GT(std::sqrt(var / double(pictures[i].pixels.size())), 25.0) << "picture " << i + 1;
        // Starting at i + 1 takes each pair once, 276 pairs for 24 pictures; at factor 1 the order
        // of the two does not matter.
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(difference(pictures[i], pictures[j], 1), 20.0)
                << "pictures " << i + 1 << " and " << j + 1 << " look alike";
    }
}

TEST(PicturesTest, PackageThumbnailAndInformationPictureDecode) {
    for (int scale = 1; scale <= 2; ++scale) {
        const Decoded thumb = loadProtectedJpeg(resourceDir(scale) + "builtin/thumb.jpg.cpt");
        EXPECT_EQ(thumb.width, 100 * scale);
        EXPECT_EQ(thumb.height, 100 * scale);
        const Decoded info = loadProtectedJpeg(resourceDir(scale) + "Info/builtin.jpg.cpt");
        EXPECT_EQ(info.width, 100 * scale);
        EXPECT_EQ(info.height, 80 * scale);
    }
}

TEST(PicturesTest, ScreenPicturesAndDigitStripsHaveTheirDesignSizes) {
    struct Case {
        const char* name;
        int width, height;
        bool png;
        int channels;
    };
    const Case cases[] = {
        {"Default.png", 320, 480, true, 3},
        {"main_background.jpg", 320, 480, false, 3},
        {"choose_background.jpg", 320, 480, false, 3},
        {"play_background.jpg", 320, 480, false, 3},
        {"digit1.png", 12 * 10, 20, true, 4},
        {"digit3.png", 12 * 9, 18, true, 4},
    };
    for (int scale = 1; scale <= 2; ++scale)
        for (const Case& c : cases) {
            Decoded d;
            const Bytes bytes = readFile(resourceDir(scale) + c.name);
            // These files are not containers, so they are decoded as read. decodePng accepts just
            // 8-bit RGB and RGBA, so a palette picture fails here, before the size checks.
            ASSERT_TRUE(c.png ? decodePng(bytes, d) : decodeJpeg(bytes, d)) << c.name;
            EXPECT_EQ(d.width, c.width * scale) << c.name;
            EXPECT_EQ(d.height, c.height * scale) << c.name;
            EXPECT_EQ(d.channels, c.channels) << c.name;
        }
}

TEST(PicturesTest, EveryDigitCellHoldsAGlyphInsideItsCell) {
    for (int scale = 1; scale <= 2; ++scale)
        for (const auto& [name, cell] :
             {std::make_pair("digit1.png", 10), std::make_pair("digit3.png", 9)}) {
            Decoded d;
            ASSERT_TRUE(decodePng(readFile(resourceDir(scale) + name), d));
            // A strip is 12 cells side by side, so cell k covers columns k * w to (k + 1) * w - 1;
            // digit1.png at scale 2 has cells 20 wide, and cell 3 covers columns 60 to 79.
            const int w = cell * scale;
            for (int k = 0; k < 12; ++k) {
                int ink = 0;
                for (int y = 0; y < d.height; ++y)
                    for (int x = k * w; x < (k + 1) * w; ++x) ink += d.alpha(x, y) > 128;
                // The least ink grows with the area of the cell: more than 2 pixels at scale 1,
                // more than 8 at scale 2.
                EXPECT_GT(ink, 2 * scale * scale) << name << " cell " << k;
                // Nothing bleeds across the cell's edge columns into the next glyph.
                for (int y = 0; y < d.height; ++y) {
                    // A limit of 64 instead of 0 leaves room for the faint rim of a smoothed
                    // glyph.
                    EXPECT_LT(d.alpha(k * w, y), 64) << name << " cell " << k;
                    EXPECT_LT(d.alpha((k + 1) * w - 1, y), 64) << name << " cell " << k;
                }
            }
        }
}

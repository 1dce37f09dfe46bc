/*
 * Checks that pictures in JPEG, PNG and raw form become tightly packed RGB or RGBA rows, and that
 * bad or oversized input is refused. Inputs are built in memory from pixel functions or row
 * layouts, so the expected bytes are known in advance, and helpers patch headers to claim false
 * sizes. A failed decode has to empty the image, while a failed enlargement has to leave it alone.
 * The pixel limit is shared by all images in the process, so tests that change it do so through a
 * guard that restores it.
 */
#include "plat/media/Image.h"

#include <png.h>

#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "ImageFixtures.h"
#include "LogCapture.h"
#include "TempDir.h"

using fixtures::Rgb;
using plat::Image;
using plat::PixelBuffer;

namespace {

// Smooth gradients survive JPEG well, and every pixel tells where it came from.
Rgb gradient(int x, int y, int w, int h) {
    // Red grows with x and green with y, each from 0 to 255 over the full side, so w and h must be
    // at least 2 or the division is by zero. In a picture 400 wide, x = 299 gives 299 * 255 / 399
    // = 191.
    return Rgb{static_cast<unsigned char>(x * 255 / (w - 1)),
               static_cast<unsigned char>(y * 255 / (h - 1)), 128};
}

const unsigned char* pixelAt(const Image& img, int x, int y) {
    // Rows follow each other without padding. In a 64-wide RGB image, pixel (0, 47) starts at byte
    // 47 * 64 * 3 = 9024. The cast makes the product a size_t before it can overflow an int.
    return img.getData() + (static_cast<std::size_t>(y) * img.getWidth() + x) * img.bytesPerPixel();
}

// JPEG is lossy, so colours are compared within a tolerance. Only the first three bytes are read,
// which lets it serve RGB and RGBA pixels alike.
void expectNear(const unsigned char* px, Rgb want, int tolerance, const char* where) {
    EXPECT_NEAR(px[0], want.r, tolerance) << where;
    EXPECT_NEAR(px[1], want.g, tolerance) << where;
    EXPECT_NEAR(px[2], want.b, tolerance) << where;
}

std::vector<unsigned char> gradientJpeg(int w, int h) {
    return fixtures::makeJpeg(w, h, [w, h](int x, int y) { return gradient(x, y, w, h); });
}

}  // namespace

TEST(ImageJpeg, DecodesToThreeBytesAPixelTopRowFirst) {
    const auto jpeg = gradientJpeg(64, 48);
    Image img;
    ASSERT_TRUE(img.initWithImageData(jpeg.data(), jpeg.size(), Image::kJpeg));
    EXPECT_EQ(img.getWidth(), 64);
    EXPECT_EQ(img.getHeight(), 48);
    EXPECT_FALSE(img.hasAlpha());
    EXPECT_EQ(img.bytesPerPixel(), 3);
    EXPECT_EQ(img.getDataLen(), 64u * 48 * 3);
    expectNear(pixelAt(img, 0, 0), gradient(0, 0, 64, 48), 8, "top left");
    expectNear(pixelAt(img, 63, 0), gradient(63, 0, 64, 48), 8, "top right");
    expectNear(pixelAt(img, 0, 47), gradient(0, 47, 64, 48), 8, "bottom left");
}

TEST(ImageJpeg, ToRgbaSetsOpaqueAlphaAndCropsToTopLeft) {
    struct Case {
        int w, h, limitW, limitH, wantW, wantH;
    };
    const Case cases[] = {
        {400, 350, 300, 300, 300, 300},  // both sides cut
        {200, 200, 300, 300, 200, 200},  // smaller than the limit: unchanged
        {400, 350, 0, 0, 400, 350},      // no limit
        {400, 350, 0, 100, 400, 100},    // rows only
        {400, 350, 123, 0, 123, 350},    // columns only, not on a block edge
        {33, 17, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << " limited to " << c.limitW << "x" << c.limitH);
        const auto jpeg = gradientJpeg(c.w, c.h);
        Image img;
        ASSERT_TRUE(img.initWithImageData(jpeg.data(), jpeg.size(), Image::kJpegToRgba, c.limitW,
                                          c.limitH));
        ASSERT_EQ(img.getWidth(), c.wantW);
        ASSERT_EQ(img.getHeight(), c.wantH);
        EXPECT_TRUE(img.hasAlpha());
        EXPECT_EQ(img.bytesPerPixel(), 4);
        ASSERT_EQ(img.getDataLen(), static_cast<std::size_t>(c.wantW) * c.wantH * 4);
        bool opaque = true;
        for (std::size_t i = 3; i < img.getDataLen(); i += 4)
            opaque = opaque && img.getData()[i] == 255;
        EXPECT_TRUE(opaque);
        // The kept part is the top-left of the source, pixel for pixel.
        const int corners[][2] = {
            {0, 0}, {c.wantW - 1, 0}, {0, c.wantH - 1}, {c.wantW - 1, c.wantH - 1}};
        for (const auto& p : corners) {
            // A scaled picture would fail here: cut from 400 to 300 columns, the right edge must
            // still show red 191 as in the source, not 255.
            expectNear(pixelAt(img, p[0], p[1]), gradient(p[0], p[1], c.w, c.h), 10, "corner");
        }
    }
}

TEST(ImageJpeg, CropIsExactlyTheTopLeftOfTheWholePicture) {
    // Chroma is subsampled, so pixels at a cut edge depend on samples beyond it.
    const auto jpeg = fixtures::makeJpeg(67, 41, [](int x, int y) {
        // Values wrap round at 256 and change sharply between neighbours, so colours blended
        // across a cut edge would show. For x = 66, y = 0 the blue is -462, stored as 50.
        return Rgb{static_cast<unsigned char>(x * 37 + y * 11),
                   static_cast<unsigned char>(x * x + y),
                   static_cast<unsigned char>(y * 29 - x * 7)};
    });
    Image whole;
    ASSERT_TRUE(whole.initWithImageData(jpeg.data(), jpeg.size(), Image::kJpegToRgba));
    // The sizes lie on and beside the edges of 8 and 16 pixel blocks, and 66 and 40 cut off just
    // one column or row.
    for (int cw : {1, 2, 7, 8, 15, 16, 17, 32, 66}) {
        for (int ch : {1, 16, 17, 40}) {
            Image crop;
            ASSERT_TRUE(
                crop.initWithImageData(jpeg.data(), jpeg.size(), Image::kJpegToRgba, cw, ch));
            ASSERT_EQ(crop.getWidth(), cw);
            ASSERT_EQ(crop.getHeight(), ch);
            for (int y = 0; y < ch; ++y) {
                // Rows are compared one at a time because the strides differ: 268 bytes in the
                // whole picture, cw * 4 in the crop. No tolerance is allowed, as both come from
                // the same JPEG data and must match byte for byte.
                ASSERT_EQ(0, std::memcmp(pixelAt(crop, 0, y), pixelAt(whole, 0, y), cw * 4))
                    << "row " << y << " of a " << cw << "x" << ch << " crop";
            }
        }
    }
}

TEST(ImageJpeg, SameImageReadAsRgbAndRgbaAgrees) {
    const auto jpeg = gradientJpeg(40, 30);
    Image rgb, rgba;
    ASSERT_TRUE(rgb.initWithImageData(jpeg.data(), jpeg.size(), Image::kJpeg));
    ASSERT_TRUE(rgba.initWithImageData(jpeg.data(), jpeg.size(), Image::kJpegToRgba));
    for (int i = 0; i < 40 * 30; ++i) {
        ASSERT_EQ(rgb.getData()[i * 3], rgba.getData()[i * 4]);
        ASSERT_EQ(rgb.getData()[i * 3 + 1], rgba.getData()[i * 4 + 1]);
        ASSERT_EQ(rgb.getData()[i * 3 + 2], rgba.getData()[i * 4 + 2]);
    }
}

namespace {

std::vector<unsigned char> row(std::initializer_list<int> bytes) {
    std::vector<unsigned char> r;
    for (int b : bytes) r.push_back(static_cast<unsigned char>(b));
    return r;
}

}  // namespace

TEST(ImagePng, DecodesEveryStoredKindToRgbOrRgba) {
    using fixtures::PngLayout;
    struct Case {
        const char* name;
        PngLayout layout;
        bool alpha;
        std::vector<unsigned char> pixel0;  // first pixel after expansion
        std::vector<unsigned char> pixel1;  // second pixel
    };
    std::vector<Case> cases;
    {
        PngLayout s = PngLayout::of(2, 1, PNG_COLOR_TYPE_RGB, 8, {row({10, 20, 30, 40, 50, 60})});
        cases.push_back({"rgb", s, false, {10, 20, 30}, {40, 50, 60}});
    }
    {
        // Colours come out as stored even where alpha is 0 or 200: they are not multiplied by it.
        PngLayout s = PngLayout::of(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                                    {row({10, 20, 30, 0, 40, 50, 60, 200})});
        cases.push_back({"rgba", s, true, {10, 20, 30, 0}, {40, 50, 60, 200}});
    }
    {
        PngLayout s = PngLayout::of(2, 1, PNG_COLOR_TYPE_GRAY, 8, {row({7, 250})});
        cases.push_back({"grey", s, false, {7, 7, 7}, {250, 250, 250}});
    }
    {
        PngLayout s = PngLayout::of(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {row({7, 100, 250, 255})});
        cases.push_back({"grey alpha", s, true, {7, 7, 7, 100}, {250, 250, 250, 255}});
    }
    {
        // Two 1-bit pixels: black, white.
        PngLayout s = PngLayout::of(2, 1, PNG_COLOR_TYPE_GRAY, 1, {row({0x40})});
        cases.push_back({"grey 1-bit", s, false, {0, 0, 0}, {255, 255, 255}});
    }
    {
        // Samples of 16 bits are stored high byte first and are cut to 8 bits: 0x1234 becomes
        // 0x12, and the bytes 1, 2 become 1.
        PngLayout s = PngLayout::of(2, 1, PNG_COLOR_TYPE_RGB, 16,
                                    {row({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 1, 2, 3, 4, 5, 6})});
        cases.push_back({"rgb 16-bit", s, false, {0x12, 0x56, 0x9A}, {1, 3, 5}});
    }
    {
        PngLayout s = PngLayout::of(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {row({1, 0})});
        s.palette = {{1, 2, 3}, {200, 100, 50}};
        cases.push_back({"palette", s, false, {200, 100, 50}, {1, 2, 3}});
    }
    {
        // Two 4-bit indexes share the byte, the high half first: 0x10 is entry 1, then entry 0.
        // Entry 1 takes alpha 128 and entry 0 alpha 0, which turns the result into RGBA.
        PngLayout s = PngLayout::of(2, 1, PNG_COLOR_TYPE_PALETTE, 4, {row({0x10})});
        s.palette = {{1, 2, 3}, {200, 100, 50}};
        s.trnsAlpha = {0, 128};
        cases.push_back(
            {"palette 4-bit with transparency", s, true, {200, 100, 50, 128}, {1, 2, 3, 0}});
    }
    {
        // One grey value is marked transparent: pixels equal to 9 get alpha 0 and the others 255,
        // so a picture without an alpha channel still becomes RGBA.
        PngLayout s = PngLayout::of(2, 1, PNG_COLOR_TYPE_GRAY, 8, {row({9, 30})});
        s.greyTrns = true;
        s.greyTrnsValue = 9;
        cases.push_back({"grey with transparent key", s, true, {9, 9, 9, 0}, {30, 30, 30, 255}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto png = fixtures::makePng(c.layout);
        Image img;
        ASSERT_TRUE(img.initWithImageData(png.data(), png.size(), Image::kPng));
        EXPECT_EQ(img.getWidth(), 2);
        EXPECT_EQ(img.getHeight(), 1);
        EXPECT_EQ(img.hasAlpha(), c.alpha);
        const int bpp = c.alpha ? 4 : 3;
        ASSERT_EQ(img.getDataLen(), 2u * bpp);
        EXPECT_EQ(std::vector<unsigned char>(img.getData(), img.getData() + bpp), c.pixel0);
        EXPECT_EQ(std::vector<unsigned char>(img.getData() + bpp, img.getData() + 2 * bpp),
                  c.pixel1);
    }
}

TEST(ImagePng, InterlacedPictureComesOutInRowOrder) {
    // Interlaced PNG stores the pixels in seven passes over 8 x 8 blocks, so a side of 9 also
    // covers blocks that are cut short.
    fixtures::PngLayout s;
    s.width = 9;
    s.height = 9;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.interlaced = true;
    for (int y = 0; y < 9; ++y) {
        std::vector<unsigned char> r;
        // Each pixel holds its own index, 0 to 80, so a pixel put in the wrong place shows by its
        // value.
        for (int x = 0; x < 9; ++x) r.push_back(static_cast<unsigned char>(y * 9 + x));
        s.rows.push_back(r);
    }
    const auto png = fixtures::makePng(s);
    Image img;
    ASSERT_TRUE(img.initWithImageData(png.data(), png.size(), Image::kPng));
    for (int i = 0; i < 81; ++i) ASSERT_EQ(img.getData()[i * 3], i) << "pixel " << i;
}

TEST(ImagePng, SaveAndLoadRoundTripsExactly) {
    TempDir dir;
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "rgba" : "rgb");
        const int w = 5, h = 3, bpp = alpha ? 4 : 3;
        std::vector<unsigned char> px(w * h * bpp);
        // The step 37 is odd, so no value repeats within the 60 bytes at most, and a shifted or
        // swapped byte cannot go unnoticed.
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 37 + 11);
        Image src;
        ASSERT_TRUE(src.initWithPixels(PixelBuffer(px.begin(), px.end()), w, h, alpha));
        // The second pass saves over the file left by the first, so replacing an existing file is
        // covered too.
        const std::string path = dir.path() + "out.png";
        ASSERT_TRUE(src.saveToPng(path));
        Image back;
        ASSERT_TRUE(back.initWithPngFile(path));
        EXPECT_EQ(back.getWidth(), w);
        EXPECT_EQ(back.getHeight(), h);
        EXPECT_EQ(back.hasAlpha(), alpha);
        EXPECT_EQ(std::vector<unsigned char>(back.getData(), back.getData() + back.getDataLen()),
                  px);
    }
}

TEST(ImagePng, SaveFailsCleanlyWithoutPixelsOrFolder) {
    TempDir dir;
    Image empty;
    EXPECT_FALSE(empty.saveToPng(dir.path() + "empty.png"));
    Image one;
    ASSERT_TRUE(one.initWithPixels({1, 2, 3}, 1, 1, false));
    // Here the pixels are valid, so only the path can be the cause: missing folders are not
    // created, and an empty path is refused.
    EXPECT_FALSE(one.saveToPng(dir.path() + "no/such/folder/x.png"));
    EXPECT_FALSE(one.saveToPng(""));
}

TEST(ImageRaw, CopiesRgbaAndChecksTheLength) {
    const std::vector<unsigned char> px = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Image img;
    ASSERT_TRUE(img.initWithImageData(px.data(), px.size(), Image::kRawData, 2, 2));
    EXPECT_EQ(img.getWidth(), 2);
    EXPECT_EQ(img.getHeight(), 2);
    EXPECT_TRUE(img.hasAlpha());
    EXPECT_EQ(std::vector<unsigned char>(img.getData(), img.getData() + img.getDataLen()), px);
    EXPECT_NE(img.getData(), px.data());

    struct Bad {
        std::size_t length;
        int w, h;
    };
    // Raw data needs exactly w * h * 4 bytes, here 16. The pair -2, -2 multiplies to a matching
    // 16, so the signs have to be checked on their own.
    const Bad bad[] = {{15, 2, 2}, {16, 0, 2}, {16, 2, 0}, {16, -2, -2}, {16, 32768, 1}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(testing::Message() << b.w << "x" << b.h << " from " << b.length);
        EXPECT_FALSE(img.initWithImageData(px.data(), b.length, Image::kRawData, b.w, b.h));
        EXPECT_TRUE(img.isEmpty());
        EXPECT_EQ(img.getWidth(), 0);
    }
}

TEST(ImageDecode, BrokenInputFailsAndLeavesTheImageEmpty) {
    const auto jpeg = gradientJpeg(64, 64);
    auto layout = fixtures::PngLayout::of(8, 8, PNG_COLOR_TYPE_RGB, 8);
    for (int y = 0; y < 8; ++y)
        layout.rows.push_back(std::vector<unsigned char>(24, static_cast<unsigned char>(y * 30)));
    const auto png = fixtures::makePng(layout);

    auto truncated = [](std::vector<unsigned char> v, std::size_t keep) {
        v.resize(keep);
        return v;
    };
    // IHDR's CRC sits at bytes 29..32; damage to the image data is caught by zlib and the CRC.
    auto badHeaderCrc = png;
    badHeaderCrc[30] ^= 0x55;
    auto badDataByte = png;
    // Counted from the end, the last 12 bytes are the IEND chunk and the 4 before them a CRC, so
    // this byte lies in the data of the chunk before IEND.
    badDataByte[png.size() - 20] ^= 0x55;
    // Fixed pseudo-random bytes keep the failure repeatable. The first is 0, which matches neither
    // the JPEG nor the PNG signature.
    std::vector<unsigned char> garbage(300);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 7919 >> 3);
    auto jpegHeaderOnly = truncated(jpeg, 200);
    auto pngSignatureOnly = truncated(png, 8);

    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        int format;
    };
    // Even damage that leaves the pixels readable is refused: a JPEG without its 2-byte end
    // marker, which libjpeg only warns about, and a PNG without its 12-byte IEND chunk. The
    // unknown format gets an intact PNG, so only the format number can be at fault.
    const Case cases[] = {
        {"truncated jpeg", truncated(jpeg, jpeg.size() / 2), Image::kJpeg},
        {"truncated jpeg to rgba", truncated(jpeg, jpeg.size() / 2), Image::kJpegToRgba},
        {"jpeg headers only", jpegHeaderOnly, Image::kJpeg},
        {"jpeg missing its end marker", truncated(jpeg, jpeg.size() - 2), Image::kJpeg},
        {"garbage as jpeg", garbage, Image::kJpeg},
        {"png as jpeg", png, Image::kJpeg},
        {"png with broken header crc", badHeaderCrc, Image::kPng},
        {"png with damaged data", badDataByte, Image::kPng},
        {"truncated png", truncated(png, png.size() / 2), Image::kPng},
        {"png without its end", truncated(png, png.size() - 12), Image::kPng},
        {"png signature only", pngSignatureOnly, Image::kPng},
        {"garbage as png", garbage, Image::kPng},
        {"jpeg as png", jpeg, Image::kPng},
        {"unknown format", png, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        // Starting from an image with a pixel shows that failure clears it, not merely that it
        // stays empty.
        ASSERT_TRUE(img.initWithPixels({1, 2, 3}, 1, 1, false));
        EXPECT_FALSE(img.initWithImageData(c.data.data(), c.data.size(), c.format));
        EXPECT_TRUE(img.isEmpty());
        EXPECT_EQ(img.getData(), nullptr);
        EXPECT_EQ(img.getWidth(), 0);
        EXPECT_EQ(img.getHeight(), 0);
    }
    Image img;
    for (int format : {Image::kJpeg, Image::kPng, Image::kRawData, Image::kJpegToRgba}) {
        EXPECT_FALSE(img.initWithImageData(jpeg.data(), 0, format, 1, 1))
            << "zero length " << format;
        EXPECT_FALSE(img.initWithImageData(nullptr, 16, format, 1, 1)) << "null data " << format;
    }
    EXPECT_FALSE(img.initWithImageData(jpeg.data(), jpeg.size(), Image::kJpeg, 0, 0, 16));
}

TEST(ImageDecode, RefusesSidesBeyondSixteenBits) {
    // The longest side allowed is 32767. One row of 32768 is far below the pixel limit, so it is
    // the side check that refuses it.
    const auto wideJpeg = fixtures::makeJpeg(32768, 1, [](int, int) { return Rgb{1, 2, 3}; });
    auto layout = fixtures::PngLayout::of(32768, 1, PNG_COLOR_TYPE_GRAY, 8,
                                          {std::vector<unsigned char>(32768, 5)});
    const auto widePng = fixtures::makePng(layout);
    Image img;
    EXPECT_FALSE(img.initWithImageData(wideJpeg.data(), wideJpeg.size(), Image::kJpeg));
    EXPECT_FALSE(img.initWithImageData(widePng.data(), widePng.size(), Image::kPng));
    // Cropping does not make an oversized picture acceptable.
    EXPECT_FALSE(
        img.initWithImageData(wideJpeg.data(), wideJpeg.size(), Image::kJpegToRgba, 10, 1));

    const auto edgeJpeg = fixtures::makeJpeg(32767, 1, [](int, int) { return Rgb{1, 2, 3}; });
    ASSERT_TRUE(img.initWithImageData(edgeJpeg.data(), edgeJpeg.size(), Image::kJpeg));
    EXPECT_EQ(img.getWidth(), 32767);
}

TEST(ImageEnlarge, RepeatsEachPixelInASquareBlock) {
    // 2 x 2 RGB: red, green / blue, white.
    Image src;
    ASSERT_TRUE(src.initWithPixels({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, 2, 2, false));
    Image big;
    ASSERT_TRUE(big.initWithEnlarged(src, 3));
    ASSERT_EQ(big.getWidth(), 6);
    ASSERT_EQ(big.getHeight(), 6);
    EXPECT_FALSE(big.hasAlpha());
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Integer division finds the source pixel: (4, 1) in the enlarged picture comes from
            // (1, 0), the green one.
            const unsigned char* want = pixelAt(src, x / 3, y / 3);
            const unsigned char* got = pixelAt(big, x, y);
            ASSERT_TRUE(std::equal(want, want + 3, got)) << x << "," << y;
        }
    }

    Image same;
    ASSERT_TRUE(same.initWithEnlarged(src, 1));
    EXPECT_EQ(std::vector<unsigned char>(same.getData(), same.getData() + same.getDataLen()),
              std::vector<unsigned char>(src.getData(), src.getData() + src.getDataLen()));

    // In place, and with alpha.
    Image rgba;
    ASSERT_TRUE(rgba.initWithPixels({1, 2, 3, 4}, 1, 1, true));
    // Source and target are the same object, so the old pixels have to stay readable until the new
    // ones are complete.
    ASSERT_TRUE(rgba.initWithEnlarged(rgba, 2));
    EXPECT_EQ(rgba.getWidth(), 2);
    EXPECT_EQ(std::vector<unsigned char>(rgba.getData(), rgba.getData() + rgba.getDataLen()),
              std::vector<unsigned char>({1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST(ImageEnlarge, RejectsBadFactorsAndKeepsTheTarget) {
    Image src;
    ASSERT_TRUE(src.initWithPixels(PixelBuffer(100 * 3, 0), 100, 1, false));
    Image target;
    ASSERT_TRUE(target.initWithPixels({9, 9, 9}, 1, 1, false));
    EXPECT_FALSE(target.initWithEnlarged(src, 0));
    EXPECT_FALSE(target.initWithEnlarged(src, -2));
    EXPECT_FALSE(target.initWithEnlarged(src, 328));  // 32800 wide
    EXPECT_FALSE(target.initWithEnlarged(Image(), 2));
    // Unlike a failed decode, a refused enlargement keeps the target's old pixel.
    EXPECT_EQ(target.getWidth(), 1);
    EXPECT_EQ(target.getData()[0], 9);
    EXPECT_TRUE(target.initWithEnlarged(src, 327));
}

TEST(ImagePixels, TakesOverOnlyMatchingBuffers) {
    Image img;
    EXPECT_FALSE(img.initWithPixels({1, 2, 3}, 2, 1, false));
    EXPECT_FALSE(img.initWithPixels({1, 2, 3}, 1, 1, true));
    // Zero bytes match 32768 x 0, so only the side limit can refuse this one.
    EXPECT_FALSE(img.initWithPixels({}, 32768, 0, true));
    // A zero side is accepted with an empty buffer. The height of 17 is kept, yet the image counts
    // as empty because it has no pixels.
    ASSERT_TRUE(img.initWithPixels({}, 0, 17, true));
    EXPECT_EQ(img.getWidth(), 0);
    EXPECT_EQ(img.getHeight(), 17);
    EXPECT_TRUE(img.isEmpty());
}

namespace {

// Lowers (or raises) the pixel limit for one test and puts the old one back.
class MaxPixels {
public:
    // saved_ is initialised before this body runs, so it holds the old limit, not the new one.
    explicit MaxPixels(std::size_t pixels) { Image::setMaxPixels(pixels); }
    ~MaxPixels() { Image::setMaxPixels(saved_); }
    MaxPixels(const MaxPixels&) = delete;
    MaxPixels& operator=(const MaxPixels&) = delete;

private:
    std::size_t saved_ = Image::maxPixels();
};

// Computes the CRC-32 that PNG chunks use, bit by bit from the lowest, starting from all ones and
// inverting at the end.
std::uint32_t crc32(const unsigned char* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// Overwrites bytes in place, highest first; v must already reach at + bytes. With bytes = 2, 32767
// is written as 0x7F, 0xFF.
void putBe(std::vector<unsigned char>& v, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        v[at + i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}

// A one-pixel PNG whose IHDR (with a valid CRC) claims width x height.
std::vector<unsigned char> pngClaiming(std::uint32_t width, std::uint32_t height) {
    auto png = fixtures::makePng(fixtures::PngLayout::of(1, 1, PNG_COLOR_TYPE_GRAY, 1, {{0}}));
    // Signature (8), IHDR length (4) and type (4), then width and height; the CRC covers
    // type and data and follows the 13 data bytes.
    putBe(png, 16, width, 4);
    putBe(png, 20, height, 4);
    // Has to come after both sides are written, as they are part of the sum. The 17 bytes from
    // offset 12 are the 4 of the type and the 13 of data, and the CRC sits right behind them at 12
    // + 17 = 29.
    putBe(png, 29, crc32(&png[12], 17), 4);
    return png;
}

// A 16 x 16 JPEG whose start-of-frame segment claims width x height.
std::vector<unsigned char> jpegClaiming(int width, int height, bool progressive) {
    auto jpeg = fixtures::makeJpeg(16, 16, [](int x, int y) { return gradient(x, y, 16, 16); },
                                   {90, progressive});
    // Walks the segments after SOI up to the frame header.
    for (std::size_t at = 2; at + 9 <= jpeg.size();) {
        // Each segment is 0xFF, a marker byte and a two-byte length. The loop condition keeps at +
        // 8, the last byte of the width, inside the data.
        const unsigned char marker = jpeg[at + 1];
        // 0xC0 starts a baseline frame and 0xC2 a progressive one. After the marker and length
        // comes one precision byte, so the height is at offset 5 and the width at 7.
        if (marker == 0xC0 || marker == 0xC2) {
            putBe(jpeg, at + 5, static_cast<std::uint32_t>(height), 2);
            putBe(jpeg, at + 7, static_cast<std::uint32_t>(width), 2);
            return jpeg;
        }
        // The length counts its own two bytes but not the marker's two: a length of 16 moves on by
        // 18.
        at += 2 + ((jpeg[at + 2] << 8) | jpeg[at + 3]);
    }
    ADD_FAILURE() << "no frame header in the fixture";
    return jpeg;
}

}  // namespace

// Both sides are within 32767, so only the product, 1073676289 pixels against a limit of 16777216,
// can cause the refusal.
TEST(ImageLimit, HeadersClaimingHugePicturesAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        int format;
        int cropW, cropH;
    };
    const Case cases[] = {
        {"png", pngClaiming(32767, 32767), Image::kPng, 0, 0},
        {"jpeg", jpegClaiming(32767, 32767, false), Image::kJpeg, 0, 0},
        {"progressive jpeg", jpegClaiming(32767, 32767, true), Image::kJpeg, 0, 0},
        // A crop limit keeps the result small, but libjpeg still works on the whole width.
        {"jpeg cropped", jpegClaiming(32767, 32767, false), Image::kJpegToRgba, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.data.size(), 1000u);
        LogCapture log;
        Image img;
        EXPECT_FALSE(img.initWithImageData(c.data.data(), c.data.size(), c.format, c.cropW, c.cropH,
                                           8, "hostile.pic"));
        EXPECT_TRUE(img.isEmpty());
        // The refusal names the size and the limit, which only the check before decoding does.
        EXPECT_TRUE(log.isOneLine("image", {"hostile.pic", "32767 x 32767", "16777216"}))
            << log.all();
    }
}

TEST(ImageLimit, DefaultLimitTakesA4096SquareAndNothingLarger) {
    EXPECT_EQ(Image::maxPixels(), 4096u * 4096u);
    // One-bit rows keep the files small; the decoded pictures are not.
    auto onebit = [](int w, int h) {
        // A row of 1-bit pixels takes w / 8 bytes rounded up: 512 for 4096 columns and 513 for
        // 4097.
        return fixtures::makePng(fixtures::PngLayout::of(
            w, h, PNG_COLOR_TYPE_GRAY, 1,
            std::vector<std::vector<unsigned char>>(h, std::vector<unsigned char>((w + 7) / 8))));
    };
    Image img;
    const auto atLimit = onebit(4096, 4096);
    ASSERT_TRUE(img.initWithImageData(atLimit.data(), atLimit.size(), Image::kPng));
    EXPECT_EQ(img.getWidth(), 4096);
    EXPECT_EQ(img.getDataLen(), 4096u * 4096 * 3);
    // One more column adds 4096 pixels, 16781312 in all; the side of 4097 itself is allowed.
    const auto over = onebit(4097, 4096);
    LogCapture log;
    EXPECT_FALSE(img.initWithImageData(over.data(), over.size(), Image::kPng));
    EXPECT_TRUE(log.isOneLine("image", {"4097 x 4096", "16777216"})) << log.all();
}

TEST(ImageLimit, EveryWayOfMakingPixelsKeepsToTheLimit) {
    // The limit is 1024 pixels until the end of the test. It goes by area and not by side, so 1024
    // x 1 passes and 32 x 33, 1056 pixels, does not.
    MaxPixels limit(32 * 32);
    constexpr int kEnlarge = -1;  // not a decoder format: initWithEnlarged
    struct Case {
        const char* name;
        int format;
        int w, h;
        int extra;  // JPEG: crop side (0 = none); enlargement: factor
        bool allowed;
    };
    // The 64 x 64 JPEG cropped to 16 x 16 is refused on its full 4096 pixels, although only 256
    // would be kept. For enlargement the result counts: 16 x 17 doubled is 32 x 34, or 1088
    // pixels.
    const Case cases[] = {
        {"png at the limit", Image::kPng, 32, 32, 0, true},
        {"png with one long row at the limit", Image::kPng, 1024, 1, 0, true},
        {"png one row over", Image::kPng, 32, 33, 0, false},
        {"jpeg at the limit", Image::kJpegToRgba, 32, 32, 0, true},
        {"jpeg one column over", Image::kJpegToRgba, 33, 32, 0, false},
        {"jpeg over, cropped under", Image::kJpegToRgba, 64, 64, 16, false},
        {"raw at the limit", Image::kRawData, 32, 32, 0, true},
        {"raw over", Image::kRawData, 33, 32, 0, false},
        {"enlarged to the limit", kEnlarge, 16, 16, 2, true},
        {"enlarged past the limit", kEnlarge, 16, 17, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t pixels = static_cast<std::size_t>(c.w) * c.h;
        LogCapture log;
        Image img;
        bool ok = false;
        if (c.format == Image::kPng) {
            const auto png = fixtures::makePng(fixtures::PngLayout::of(
                c.w, c.h, PNG_COLOR_TYPE_GRAY, 8,
                std::vector<std::vector<unsigned char>>(c.h, std::vector<unsigned char>(c.w))));
            ok = img.initWithImageData(png.data(), png.size(), Image::kPng);
        } else if (c.format == Image::kJpegToRgba) {
            const auto jpeg = gradientJpeg(c.w, c.h);
            ok = img.initWithImageData(jpeg.data(), jpeg.size(), Image::kJpegToRgba, c.extra,
                                       c.extra);
        } else if (c.format == Image::kRawData) {
            const std::vector<unsigned char> raw(pixels * 4, 7);
            ok = img.initWithImageData(raw.data(), raw.size(), Image::kRawData, c.w, c.h);
        } else {
            Image source;
            // The source is within the limit in both cases, at 256 and 272 pixels, so what is
            // refused is the enlargement.
            ASSERT_TRUE(source.initWithPixels(PixelBuffer(pixels * 3, 0), c.w, c.h, false));
            ok = img.initWithEnlarged(source, c.extra);
        }
        EXPECT_EQ(ok, c.allowed);
        EXPECT_EQ(img.isEmpty(), !c.allowed);
        if (c.allowed) {
            EXPECT_TRUE(log.lines().empty()) << log.all();
        } else {
            EXPECT_TRUE(log.isOneLine("image", {"over the limit of 1024 pixels"})) << log.all();
        }
    }
}

TEST(ImageLimit, LimitsTooLargeToAddressAreLowered) {
    MaxPixels limit(SIZE_MAX);
    // Bytes of a picture at the limit, at 4 a pixel, must still fit a size_t.
    EXPECT_LE(Image::maxPixels(), SIZE_MAX / 4);
    // Lowering must not go too far: a square with the longest side allowed still has to fit. At 4
    // bytes a pixel it takes 4294705156 bytes, just within 32 bits.
    EXPECT_GE(Image::maxPixels(), std::size_t(32767) * 32767);
}

TEST(ImageFiles, EveryLoadOrSaveFailureLogsOneLineNamingTheFileAndTheReason) {
    TempDir dir;
    auto png = fixtures::makePng(fixtures::PngLayout::of(1, 1, PNG_COLOR_TYPE_GRAY, 8, {{9}}));
    png.resize(png.size() - 12);  // no IEND
    const std::string broken = dir.write("broken.png", png);
    const std::string missing = dir.path() + "missing.png";
    const std::string noFolder = dir.path() + "no/such/folder/x.png";
    Image one;
    ASSERT_TRUE(one.initWithPixels({1, 2, 3}, 1, 1, false));

    struct Case {
        const char* name;
        // Held as a function so that the attempt runs inside the loop, after its own LogCapture
        // has started.
        std::function<bool()> attempt;
        const char* tag;
        std::string file;
        const char* reason;
    };
    // The last case is logged under "file" instead of "image": the picture itself is good and the
    // failure comes from the temporary file that saving needs.
    const Case cases[] = {
        {"missing file", [&] { return Image().initWithPngFile(missing); }, "image", missing,
         "missing"},
        {"broken file", [&] { return Image().initWithPngFile(broken); }, "image", broken,
         "truncated"},
        {"empty image", [&] { return Image().saveToPng(dir.path() + "e.png"); }, "image",
         dir.path() + "e.png", "empty"},
        {"folder missing", [&] { return one.saveToPng(noFolder); }, "file", noFolder,
         "temporary file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(c.attempt());
        EXPECT_TRUE(log.isOneLine(c.tag, {c.file, c.reason})) << log.all();
    }
}

TEST(ImageFiles, DataWithoutAFileIsNamedByFormatAndLength) {
    const std::vector<unsigned char> garbage(40, 0x5A);
    LogCapture log;
    Image img;
    // No name is passed, so the log line describes the data instead. 0x5A is not the first byte of
    // a PNG signature, hence "not a PNG" and not "truncated".
    EXPECT_FALSE(img.initWithImageData(garbage.data(), garbage.size(), Image::kPng));
    EXPECT_TRUE(log.isOneLine("image", {"PNG data of 40 bytes", "not a PNG"})) << log.all();
}

// Picture decoding: any bytes as JPEG, PNG and raw pixels. Accepted pictures have consistent
// sizes, the RGB and RGBA JPEG paths agree, a crop is the top-left of the whole picture, and
// a decoded PNG survives our own encoder unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "ImageFixtures.h"
#include "plat/media/Image.h"
#include "plat/system/Host.h"

using plat::Image;

namespace {

// Large enough for every kind of header to reach the decoders, small enough that a picture at
// the limit costs the fuzzer little.
constexpr std::size_t kMaxPixels = 4u << 20;

// The lengths are compared before memcmp, and && stops at the first difference, so neither buffer
// is read past its end.
bool samePixels(const Image& a, const Image& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() &&
           a.hasAlpha() == b.hasAlpha() && a.getDataLen() == b.getDataLen() &&
           std::memcmp(a.getData(), b.getData(), a.getDataLen()) == 0;
}

void checkShape(const Image& img) {
    FUZZ_CHECK(img.getWidth() > 0 && img.getHeight() > 0);
    // Widening the first factor makes the product size_t, so large sides do not overflow int.
    FUZZ_CHECK(static_cast<std::size_t>(img.getWidth()) * img.getHeight() <= Image::maxPixels());
    FUZZ_CHECK(img.getDataLen() ==
               static_cast<std::size_t>(img.getWidth()) * img.getHeight() * img.bytesPerPixel());
}

// Needs size > 0, because the crop size below is taken from the input's own bytes.
void checkJpeg(const std::uint8_t* data, std::size_t size) {
    Image rgb, rgba;
    const bool okRgb = rgb.initWithImageData(data, size, Image::kJpeg);
    const bool okRgba = rgba.initWithImageData(data, size, Image::kJpegToRgba);
    // Both output formats must accept or refuse the same bytes, so testing one result below is
    // enough.
    FUZZ_CHECK(okRgb == okRgba);
    if (!okRgb) {
        FUZZ_CHECK(rgb.isEmpty() && rgba.isEmpty());
        return;
    }
    checkShape(rgb);
    checkShape(rgba);
    FUZZ_CHECK(!rgb.hasAlpha() && rgba.hasAlpha());
    FUZZ_CHECK(rgb.getWidth() == rgba.getWidth() && rgb.getHeight() == rgba.getHeight());
    const std::size_t count = static_cast<std::size_t>(rgb.getWidth()) * rgb.getHeight();
    // Pixel i starts at byte i * 3 in one buffer and i * 4 in the other; the colours must match
    // exactly and the added alpha must be opaque.
    for (std::size_t i = 0; i < count; ++i) {
        FUZZ_CHECK(std::memcmp(rgb.getData() + i * 3, rgba.getData() + i * 4, 3) == 0);
        FUZZ_CHECK(rgba.getData()[i * 4 + 3] == 255);
    }
    // A whole picture that decodes also decodes cropped, to its top-left corner.
    const int cw = 1 + data[size - 1] % rgb.getWidth();
    // Input bytes choose the crop, so the fuzzer can steer it, and 1 + b % height stays within 1
    // to height: with height 9, byte 200 gives 3.
    const int ch = 1 + data[size / 2] % rgb.getHeight();
    Image crop;
    // The crop is decoded afresh from the JPEG bytes, not cut from rgba, so the comparison tests
    // the decoder's own cropping.
    FUZZ_CHECK(crop.initWithImageData(data, size, Image::kJpegToRgba, cw, ch));
    FUZZ_CHECK(crop.getWidth() == cw && crop.getHeight() == ch);
    // Compared row by row because the strides differ: cw * 4 bytes in the crop, the full width * 4
    // in the whole picture.
    for (int y = 0; y < ch; ++y) {
        FUZZ_CHECK(std::memcmp(crop.getData() + static_cast<std::size_t>(y) * cw * 4,
                               rgba.getData() + static_cast<std::size_t>(y) * rgba.getWidth() * 4,
                               static_cast<std::size_t>(cw) * 4) == 0);
    }
}

void checkPng(const std::uint8_t* data, std::size_t size) {
    Image img;
    if (!img.initWithImageData(data, size, Image::kPng)) {
        FUZZ_CHECK(img.isEmpty());
        return;
    }
    checkShape(img);
    std::vector<unsigned char> encoded;
    // PNG is lossless, so encoding and decoding again must give back the same size, alpha flag and
    // bytes.
    FUZZ_CHECK(img.encodePng(encoded));
    Image back;
    FUZZ_CHECK(back.initWithImageData(encoded.data(), encoded.size(), Image::kPng));
    FUZZ_CHECK(samePixels(img, back));
    // Enlarging by 3 makes nine times the pixels, so this limit keeps the loop to 36,864
    // comparisons.
    if (static_cast<std::uint64_t>(img.getWidth()) * img.getHeight() <= 4096) {
        Image big;
        FUZZ_CHECK(big.initWithEnlarged(img, 3));
        const int bpp = img.bytesPerPixel();
        for (int y = 0; y < big.getHeight(); ++y) {
            for (int x = 0; x < big.getWidth(); ++x) {
                // Integer division maps each 3 by 3 square to one source pixel: columns 3, 4 and 5
                // all read source column 1.
                const unsigned char* want =
                    img.getData() +
                    (static_cast<std::size_t>(y / 3) * img.getWidth() + x / 3) * bpp;
                const unsigned char* got =
                    big.getData() + (static_cast<std::size_t>(y) * big.getWidth() + x) * bpp;
                FUZZ_CHECK(std::memcmp(want, got, bpp) == 0);
            }
        }
    }
}

void checkRaw(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    // The first two bytes give sides of 0 to 63; zero is left in so that empty sizes are tried and
    // must be refused.
    const int w = data[0] % 64, h = data[1] % 64;
    Image img;
    const bool ok = img.initWithImageData(data + 2, size - 2, Image::kRawData, w, h);
    // The condition is exact in both directions. A 2 by 3 picture needs 24 pixel bytes, so 26
    // bytes of input is the least accepted; surplus bytes are ignored.
    FUZZ_CHECK(ok == (w > 0 && h > 0 && size - 2 >= static_cast<std::size_t>(w) * h * 4));
    if (ok) {
        checkShape(img);
        FUZZ_CHECK(std::memcmp(img.getData(), data + 2, img.getDataLen()) == 0);
    }
}

// libjpeg's default quality, so the seeds stay what they were.
std::string jpegSeed(int w, int h, bool progressive) {
    const std::vector<unsigned char> jpeg = fixtures::makeJpeg(
        w, h,
        [](int x, int y) {
            // Neighbouring channels differ by 5, and the cast wraps at 256: x = 2, y = 1 gives 33,
            // 38, 43, while x = 23, y = 15 gives 390, stored as 134 in the first channel.
            auto at = [x, y](int c) { return static_cast<unsigned char>((x * 3 + c) * 5 + y * 3); };
            return fixtures::Rgb{at(0), at(1), at(2)};
        },
        {75, progressive});
    return std::string(jpeg.begin(), jpeg.end());
}

std::string pngSeed(int w, int h, bool alpha) {
    plat::PixelBuffer px(static_cast<std::size_t>(w) * h * (alpha ? 4 : 3));
    // The pattern runs through the alpha bytes too, so partly transparent pixels have to survive
    // the round trip.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 13);
    Image img;
    std::vector<unsigned char> out;
    // On failure the seed is an empty string, which the entry point skips.
    if (!img.initWithPixels(std::move(px), w, h, alpha) || !img.encodePng(out)) return {};
    return std::string(out.begin(), out.end());
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    // One baseline and one progressive JPEG, and a PNG without and with alpha. 17 by 9 does not
    // fill whole 8 by 8 JPEG blocks, while 24 by 16 does.
    return {jpegSeed(17, 9, false), jpegSeed(24, 16, true), pngSeed(5, 3, false),
            pngSeed(4, 4, true)};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Has to be set before the first decode. The limit is 4,194,304 pixels, and checkShape reads
    // it back as an inclusive bound.
    Image::setMaxPixels(kMaxPixels);
    // Refusals are the common case here; their log lines would drown the fuzzer's own output.
    plat::Host::setLogHandler([](const std::string&, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Empty input is dropped here because checkJpeg reads data[size - 1].
    if (size == 0 || size > (1u << 20)) return 0;
    // The same bytes go through all three readers, whatever format they seem to be.
    checkJpeg(data, size);
    checkPng(data, size);
    checkRaw(data, size);
    return 0;
}

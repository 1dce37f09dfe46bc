// Players' photos: any bytes as a photo to pack, and as an EXIF block. A decoded photo has
// pixels for its size and keeps its short side; the orientation is always one of the eight.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ExifOrientation.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "ImageFixtures.h"
#include "PhotoDecode.h"

namespace {

std::string asText(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A small JPEG with an EXIF block holding only an orientation, spliced in after SOI.
std::string jpegWithExif(int orientation) {
    // At 24 by 16 the largest values are 230 and 225, so neither gradient wraps.
    const auto jpeg = fixtures::makeJpeg(24, 16, [](int x, int y) {
        return fixtures::Rgb{static_cast<unsigned char>(x * 10), static_cast<unsigned char>(y * 15),
                             90};
    });
    // Only the orientation byte varies; it is written as given, without a range check.
    const unsigned char exif[] = {'E', 'x',  'i',  'f', 0,
                                  0,   'I',  'I',  42,  0,
                                  8,   0,    0,    0,   1,
                                  0,   0x12, 0x01, 3,   0,
                                  1,   0,    0,    0,   static_cast<unsigned char>(orientation),
                                  0,   0,    0,    0,   0,
                                  0,   0};
    // A JPEG segment's length counts its own two bytes but not the marker: 32 bytes of block give
    // 34, written high byte first as 0x00 0x22.
    const std::size_t length = sizeof exif + 2;
    std::string out = asText(jpeg).substr(0, 2);
    out += {'\xFF', '\xE1', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    out.append(reinterpret_cast<const char*>(exif), sizeof exif);
    // Bytes 0 and 1 are the SOI marker already copied, so the rest of the picture follows
    // unchanged.
    return out + asText(jpeg).substr(2);
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    // Orientation 6 is a quarter turn that swaps the sides, while 3 is a half turn that keeps
    // them.
    return {jpegWithExif(6), jpegWithExif(3),
            asText(fixtures::makePng(fixtures::PngLayout::of(
                3, 2, 6, 8,
                {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 0, 0, 0, 9, 9, 9, 9, 1, 1, 1, 1}})))};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    // Runs on the raw bytes whether or not they decode, so input without usable EXIF must still
    // give a value from 1 to 8.
    const int orientation = pack::exifOrientation(data, size);
    FUZZ_CHECK(orientation >= 1 && orientation <= 8);

    const pack::Bytes bytes(data, data + size);
    // The last byte picks a minimum of 1 to 24. A JPEG ending in the usual 0xD9 (217) asks for 2,
    // which the 24 by 16 seeds meet.
    const int minShortSide = size > 0 ? 1 + data[size - 1] % 24 : 1;
    pack::DecodedPhoto decoded;
    std::string why;
    if (!pack::decodePhoto(bytes, minShortSide, decoded, why)) {
        // A refusal must give a reason and leave no pixels behind.
        FUZZ_CHECK(!why.empty());
        FUZZ_CHECK(decoded.photo.rgb.empty());
        return 0;
    }
    const pack::Photo& photo = decoded.photo;
    FUZZ_CHECK(photo.width > 0 && photo.height > 0);
    FUZZ_CHECK(photo.rgb.size() == std::size_t(photo.width) * std::size_t(photo.height) * 3);
    // The minimum holds for both the finished and the stored size; comparing the smaller side
    // makes swapped width and height irrelevant.
    FUZZ_CHECK(std::min(photo.width, photo.height) >= minShortSide);
    FUZZ_CHECK(std::min(decoded.storedWidth, decoded.storedHeight) >= minShortSide);
    FUZZ_CHECK(decoded.orientation >= 1 && decoded.orientation <= 8);
    return 0;
}

/*
 * Turns the bytes of an xwd dump into packed RGB, three bytes a pixel, which at() then indexes.
 * parse checks the header, masks and sizes before it touches the pixels, because the helpers read
 * without bounds checks of their own. Each pixel is put together in the dump's byte order, split
 * by the colour masks and, for DirectColor, looked up in the colour map. The size is set last, so
 * a refused dump leaves a picture of 0 x 0.
 */
#include "XwdImage.h"

#include <algorithm>
#include <cstddef>

namespace {

// Words of the header, in file order.
enum Field {
    kHeaderSize,
    kVersion,
    kFormat,
    kDepth,
    kWidth,
    kHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColours,
    // kColours is word 19; the five words after it are not used but count towards the 100 bytes
    // that parse asks for.
    kFieldCount = 25
};

constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::uint32_t kDirectColor = 5;
constexpr std::uint32_t kMsbFirst = 1;
constexpr std::size_t kColourEntrySize = 12;
constexpr std::uint32_t kMaxSide = 16384;

// The caller makes sure that the bytes exist. The cast to unsigned char keeps a byte above 0x7f
// from being sign-extended over the others.
std::uint32_t bigEndian(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The part of a pixel that a colour mask selects, shifted down.
std::uint32_t field(std::uint32_t pixel, std::uint32_t mask) {
    // An empty mask has no bit to stop this loop, which is why parse refuses one. Mask 0x00ff00
    // gives a shift of 8, so pixel 0x12ab34 yields 0xab.
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    return (pixel & mask) >> shift;
}

// One colour component of a pixel, 0..255. TrueColor: the masked value itself, widened or
// narrowed. DirectColor: the masked value indexes the window's colour map (entries of 12
// bytes: pixel, then red, green, blue as 16-bit values); SDL fills it with a plain ramp, but
// the map is what the screen shows.
int component(std::uint32_t pixel, std::uint32_t mask, int which, const std::string& bytes,
              std::size_t map, std::uint32_t entries) {
    const std::uint32_t value = field(pixel, mask);
    // field(mask, mask) is the largest value the mask can hold: with five bits, 31 becomes 255 and
    // 16 becomes 131. The product is 64-bit because a wide mask's value times 255 can pass 32
    // bits.
    if (entries == 0) return static_cast<int>(std::uint64_t{value} * 255 / field(mask, mask));
    // A value past the end of the map takes the last entry, which keeps the read inside the map.
    // entries is not 0 here, so the subtraction cannot wrap.
    const std::uint32_t index = std::min(value, entries - 1);
    return static_cast<int>(bigEndian(bytes, map + index * kColourEntrySize + 4 + which * 2, 2) >>
                            8);
}

}  // namespace

bool XwdImage::parse(const std::string& bytes, std::string& why) {
    width_ = height_ = 0;
    rgb_.clear();
    if (bytes.size() < kFieldCount * 4) {
        why = "shorter than an xwd header";
        return false;
    }
    std::uint32_t h[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i)
        h[i] = bigEndian(bytes, static_cast<std::size_t>(i) * 4, 4);
    // The header size includes the window name, so it may be more than 100; the colour map starts
    // right after it.
    if (h[kVersion] != 7 || h[kHeaderSize] < kFieldCount * 4 || h[kHeaderSize] > bytes.size()) {
        why = "not an xwd file of version 7";
        return false;
    }
    const std::uint32_t bpp = h[kBitsPerPixel];
    const std::uint32_t visual = h[kVisualClass];
    if (h[kFormat] != kZPixmap || (visual != kTrueColor && visual != kDirectColor) ||
        (bpp != 24 && bpp != 32)) {
        why = "not 24- or 32-bit ZPixmap rows of a TrueColor or DirectColor visual";
        return false;
    }
    if (h[kRedMask] == 0 || h[kGreenMask] == 0 || h[kBlueMask] == 0) {
        why = "a colour mask is empty";
        return false;
    }
    const std::uint32_t w = h[kWidth], ht = h[kHeight];
    const std::size_t bytesPerPixel = bpp / 8;
    const std::size_t stride = h[kBytesPerLine];
    if (w == 0 || ht == 0 || w > kMaxSide || ht > kMaxSide || stride < w * bytesPerPixel) {
        why = "impossible picture size";
        return false;
    }
    // 64-bit sums: none of these can wrap with sides below kMaxSide.
    const std::uint64_t rows =
        std::uint64_t{h[kHeaderSize]} + std::uint64_t{h[kColours]} * kColourEntrySize;
    // rows is the offset of the first pixel row. A 110-byte header, 2 colours and 2 rows of 12
    // bytes need 110 + 24 + 24 = 158 bytes.
    if (rows + std::uint64_t{stride} * ht > bytes.size()) {
        why = "the pixel rows are cut short";
        return false;
    }

    if (visual == kDirectColor && h[kColours] == 0) {
        why = "a DirectColor dump without its colour map";
        return false;
    }
    const std::size_t map = h[kHeaderSize];
    // Zero tells component to scale the masked value itself. A TrueColor dump may still carry a
    // map, which rows has already stepped over.
    const std::uint32_t entries = visual == kDirectColor ? h[kColours] : 0;
    const bool msbFirst = h[kByteOrder] == kMsbFirst;
    rgb_.resize(std::size_t{w} * ht * 3);
    for (std::uint32_t y = 0; y < ht; ++y) {
        const std::size_t row = static_cast<std::size_t>(rows) + y * stride;
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::size_t at = row + x * bytesPerPixel;
            std::uint32_t pixel = 0;
            for (std::size_t i = 0; i < bytesPerPixel; ++i) {
                const std::uint32_t b = static_cast<unsigned char>(bytes[at + i]);
                // The bytes 12 34 56 (hex) make 0x123456 with the most significant byte first,
                // else 0x563412.
                pixel |= msbFirst ? b << (8 * (bytesPerPixel - 1 - i)) : b << (8 * i);
            }
            std::uint8_t* out = &rgb_[(std::size_t{y} * w + x) * 3];
            const std::uint32_t masks[3] = {h[kRedMask], h[kGreenMask], h[kBlueMask]};
            for (int c = 0; c < 3; ++c) {
                out[c] =
                    static_cast<std::uint8_t>(component(pixel, masks[c], c, bytes, map, entries));
            }
        }
    }
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(ht);
    return true;
}

Rgb XwdImage::at(int x, int y) const {
    const std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    return {p[0], p[1], p[2]};
}

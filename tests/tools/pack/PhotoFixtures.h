#pragma once

// Photos as cameras and editors write them, made at run time for the packing tests: EXIF
// orientation blocks in either byte order, grey and CMYK JPEGs, progressive ones, huge ones
// written a row at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace photos {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t r, g, b;
};

enum class Ink { kRgb, kGrey, kCmyk };

struct JpegSpec {
    int width = 800;
    int height = 600;
    std::function<Rgb(int x, int y)> colour;
    int orientation = 0;  // 0 writes no EXIF block
    bool bigEndianExif = false;
    Ink ink = Ink::kRgb;
    bool progressive = false;
    int quality = 92;
};

Bytes makeJpeg(const JpegSpec& spec);

// A PNG with alpha; colour gives each pixel and alpha(x, y) its opacity.
Bytes makeRgbaPng(int width, int height, const std::function<Rgb(int x, int y)>& colour,
                  const std::function<std::uint8_t(int x, int y)>& alpha);

// The payload of an APP1 segment holding only an orientation tag.
Bytes exifBlock(int orientation, bool bigEndian);

// Four flat quarters: top left, top right, bottom left, bottom right.
std::function<Rgb(int, int)> quarters(int width, int height, Rgb tl, Rgb tr, Rgb bl, Rgb br);

}  // namespace photos

#pragma once

// What the screenshot tests of the tile modes read from a shot: a window size to run at and
// the colour of one pixel. Header only.

#include <cstddef>
#include <cstdlib>
#include <ostream>
#include <string>

#include "plat/core/Geometry.h"
#include "plat/media/Image.h"

namespace playtest {

// A window size in pixels, the parameter of a shot test.
struct Size {
    int width, height;
};

inline void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

// The size as it appears in a test's and a shot's name.
inline std::string Name(const Size& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

struct Rgb {
    int r, g, b;
};

inline Rgb At(const plat::Image& image, int x, int y) {
    const int bpp = image.bytesPerPixel();
    const unsigned char* p = image.getData() + (std::size_t(y) * image.getWidth() + x) * bpp;
    return {p[0], p[1], p[2]};
}

inline Rgb At(const plat::Image& image, const plat::Point& at) {
    return At(image, int(at.x), int(at.y));
}

inline int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace playtest

#pragma once

// What the screenshot tests of the tile modes read from a shot: a window size to run at and
// the colour of one pixel. Header only.

#include <algorithm>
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

// The mean colour of the square of pixels within radius of a point, clipped to the image.
inline Rgb MeanAround(const plat::Image& image, const plat::Point& at, int radius) {
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = int(at.y) - radius; y <= int(at.y) + radius; ++y)
        for (int x = int(at.x) - radius; x <= int(at.x) + radius; ++x) {
            if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) continue;
            const Rgb c = At(image, x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    return n ? Rgb{r / n, g / n, b / n} : Rgb{0, 0, 0};
}

// How far the shot's colour around a point is from the picture's around its source point.
// The pictures have detail down to single pixels, and a scaled or turned tile may land half
// a pixel off, so small squares are compared, the shot's taken within a pixel of the point.
inline int NearestMeanDistance(const plat::Image& shot, const plat::Point& view,
                               const plat::Image& picture, const plat::Point& source, int radius) {
    const Rgb expected = MeanAround(picture, source, radius);
    int best = 3 * 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const Rgb c = MeanAround(shot, view + plat::Point(float(dx), float(dy)), radius);
            best = std::min(best, Distance(c, expected));
        }
    return best;
}

}  // namespace playtest

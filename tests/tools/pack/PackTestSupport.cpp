/*
 * Helpers for the pack tests: they turn a protected picture back into pixels and compare its
 * colours with a tolerance, which JPEG's lossy coding makes necessary, and they find the packer's
 * notice about a given file.
 */
#include "PackTestSupport.h"

#include <cstdlib>

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"

namespace packtest {

std::string Notices::about(const std::string& file) const {
    // rfind with position 0 tests the start of the line alone, and the colon keeps one name from
    // matching a longer one that begins with it.
    for (const std::string& line : lines)
        if (line.rfind(file + ":", 0) == 0) return line;
    return "";
}

plat::Image openPicture(const pack::Bytes& container) {
    std::vector<unsigned char> bytes(container.begin(), container.end());
    plat::Image image;
    // The copy is opened in place, and decoding is tried only if that worked.
    if (!Crypt::OpenContainer(bytes, Crypt::ContainerKey()) ||
        !image.initWithImageData(bytes.data(), bytes.size(), plat::Image::kJpeg))
        image.clear();
    return image;
}

photos::Rgb pixelAt(const plat::Image& image, int x, int y) {
    // Rows follow each other without gaps. x and y must lie inside the image, as nothing here
    // checks them.
    const unsigned char* p = image.getData() + (std::size_t(y) * image.getWidth() + x) *
                                                   std::size_t(image.bytesPerPixel());
    return {p[0], p[1], p[2]};
}

bool near(photos::Rgb a, photos::Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string describe(photos::Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

}  // namespace packtest

#pragma once

#include <string>
#include <vector>

#include "PackageMaker.h"
#include "PhotoFixtures.h"
#include "plat/media/Image.h"

namespace packtest {

// Collects what the packer says.
struct Notices : pack::PackListener {
    std::vector<std::string> lines;
    std::vector<std::string> photos;
    void onPhoto(int, int, const std::string& path) override { photos.push_back(path); }
    void onNotice(const std::string& line) override { lines.push_back(line); }
    // The notice that names file, or "".
    std::string about(const std::string& file) const;
};

// Opens a protected JPEG and decodes it; an empty image when either fails.
plat::Image openPicture(const pack::Bytes& container);

// The colour at (x, y) of an RGB or RGBA image.
photos::Rgb pixelAt(const plat::Image& image, int x, int y);

// True when every channel of a is within tolerance of b.
bool near(photos::Rgb a, photos::Rgb b, int tolerance = 40);

std::string describe(photos::Rgb c);

}  // namespace packtest

#pragma once

#include <cstddef>
#include <vector>

#include "Photo.h"

namespace pack {

// Side of the small copies of the pictures the art below is made from: enough for its
// largest tile at scale 2.
constexpr int kArtSourceSide = 120;

// The art shows the first this many pictures (fewer pictures repeat).
constexpr std::size_t kArtPictures = 4;

// The package's thumbnail, 100 x 100 design units times scale: four of the pictures in a
// grid on a dark card. pictures holds squares of kArtSourceSide, one to kArtPictures.
Photo packageThumbnail(const std::vector<Photo>& pictures, int scale);

// The package's information picture, 100 x 80 design units times scale: one picture large
// and two small, framed, on a dark board.
Photo packageInfoPicture(const std::vector<Photo>& pictures, int scale);

}  // namespace pack

#pragma once

#include "Photo.h"

namespace pack {

// The centred square of photo (side: its short side), resampled to side x side pixels with
// a Lanczos filter (3 lobes, widened by the reduction so nothing aliases).
Photo centreSquare(const Photo& photo, int side);

// The whole of photo resampled to width x height with the same filter.
Photo resized(const Photo& photo, int width, int height);

// Turns a square picture upright as an EXIF orientation (1 to 8) says it must be shown.
Photo orientedUpright(const Photo& square, int orientation);

}  // namespace pack

#pragma once

#include "Raster.h"

namespace assets {

// Side in pixels of one jigsaw cell, and so of its mask, for n pieces a side.
int maskCell(int pieces, int scale, bool extraLarge);
// One cell square, RGBA, alpha is the tab outline.
Pixels mask(int cell);

}  // namespace assets

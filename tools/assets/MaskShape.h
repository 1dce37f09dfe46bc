#pragma once

#include "Raster.h"

namespace assets {

// Every pieces-per-side value the jigsaw offers: the game's size list.
inline constexpr int kJigsawSizes[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24};

// Side in pixels of one jigsaw cell, and so of its mask, for n pieces a side.
int maskCell(int pieces, int scale, bool extraLarge);
// One cell square, RGBA, alpha is the tab outline.
Pixels mask(int cell);

}  // namespace assets

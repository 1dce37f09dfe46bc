#pragma once

#include <string>

namespace Mode2 {
class CPlayScene;
}

namespace headless {

class HeadlessHost;

// Solves a sliding-tile game through real drags, row by row from the top, then the last two
// rows column by column, then the last 2 x 2; false with the reason in error when the board
// is empty or a drag did not slide the tile it should have.
[[nodiscard]] bool solveSlidingTiles(HeadlessHost& host, const Mode2::CPlayScene& scene,
                                     std::string& error);

}  // namespace headless

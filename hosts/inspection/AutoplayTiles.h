#pragma once

#include <string>

#include "Autoplay.h"
#include "Board.h"

namespace inspect {

// Solves a sliding-tile game through real drags, row by row from the top, then the last two
// rows column by column, then the last 2 x 2; false with the reason in error when the board
// is empty or a drag did not slide the tile it should have.
[[nodiscard]] bool solveSlidingTiles(Player& player, TileBoard board, std::string& error);

// Taps every turned tile until it stands upright, a quarter turn a tap; false with the
// reason in error when the board is empty or a tap did not turn its tile.
[[nodiscard]] bool solveTileRotation(Player& player, TileBoard board, std::string& error);

}  // namespace inspect

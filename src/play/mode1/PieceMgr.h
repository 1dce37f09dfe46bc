#pragma once

#include <cstdint>
#include <string>

#include "play/TileBoard.h"

namespace Mode1 {

// One entry of the save body: the id of the tile in one cell.
struct SaveItemData {
    std::int32_t id;
};

// One cell of the board and the tile standing in it.
struct Piece : MovingTile {
    using MovingTile::MovingTile;

    // Trades tiles with other: the cells exchange ids and sprites, and each sprite goes to its
    // new cell's home, gliding over seconds (0: at once). The saved position and z-order stay with
    // the cells.
    void Swap(Piece& other, float seconds = 0) { SwapTiles(*this, other, seconds); }
};

// The tiles of a tile-swap board: cell r x columns + c is row r from the bottom, column c from
// the left.
class CPieceMgr : public MovingTileBoard<Piece, SaveItemData> {
public:
    // Cuts the picture's top-left width x height pixels into rows x columns tiles, added to
    // frame (not owned; it must outlive the manager) at zOrder, centred in it, then shuffles.
    // Stays empty when the picture cannot be loaded, there is no frame or no cell.
    CPieceMgr(plat::Sprite* frame, int zOrder, const std::string& picture, int width, int height,
              int rows, int columns);

    // A new shuffle, never solved (a board of fewer than two cells is left as it is).
    void Random();
    void Reset() { Random(); }
};

}  // namespace Mode1

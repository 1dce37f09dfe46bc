#pragma once

#include <cstdint>
#include <string>

#include "play/TileBoard.h"

class CLabel;

namespace Mode2 {

// One entry of the save body: the id of the tile in one cell.
struct SaveItemData {
    std::int32_t id;
};

// One cell of the board and the tile standing in it.
struct Piece : MovingTile {
    // Takes the tile id and its sprite and hangs the tile's hidden number (id + 1) on the
    // sprite's centre; the label is null when the digit atlas is missing.
    Piece(plat::Sprite* sprite, int id);

    // The number of the tile created for this cell, a child of that tile's sprite (which holds
    // it): it travels with the tile, so cell k always refers to the number of tile k.
    CLabel* label = nullptr;

    // Trades tiles with other: the cells exchange ids and sprites, and each sprite goes to its
    // new cell's home, gliding over seconds (0: at once). The saved position, z-order and label
    // stay with the cells.
    void Swap(Piece& other, float seconds = 0) { SwapTiles(*this, other, seconds); }
};

// The tiles of a sliding puzzle: cell r x columns + c is row r from the top, column c from the
// left. The tile with the highest id is the gap: its sprite is never shown, but it is found
// by GetPiece like any tile.
class CPieceMgr : public MovingTileBoard<Piece, SaveItemData> {
public:
    // Cuts the picture's top-left width x height pixels into rows x columns tiles, added to
    // frame (not owned; it must outlive the manager) at zOrder, centred in it, hides the gap,
    // then shuffles. Stays empty when the picture cannot be loaded, there is no frame or cell.
    CPieceMgr(plat::Sprite* frame, int zOrder, const std::string& picture, int width, int height,
              int rows, int columns);

    // The cell beside the cell under start (frame points) in the main direction from start to
    // end; a tie counts as horizontal. Null when no cell is under start or none lies that way.
    Piece* GetSlidePiece(const plat::Point& start, const plat::Point& end);
    // Cells a and b touch by a side.
    bool IsNeighbor(const Piece* a, const Piece* b) const;
    // count swaps along the cells from start: its tile ends in cell start + count, the tiles
    // in between each move one cell back.
    void Right(int start, int count);
    // Shuffles cells 0 to k - 1 into an even permutation (nothing for k below 2).
    void Random(int k);
    // A new solvable shuffle of every tile but the gap, never solved; the gap stays home.
    void Random();
    // Every tile back home, then Random().
    void Reset();
    // Shows or hides the numbers of every tile but the gap.
    void ShowSeqNo(bool flag);
    // The gap's tile fades in, so that the whole picture shows.
    void FillGap();
};

}  // namespace Mode2

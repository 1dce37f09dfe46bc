#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/Image.h"
#include "plat/core/Geometry.h"

class CLabel;
namespace plat {
class Sprite;
}

namespace Mode2 {

// One entry of the save body: the id of the tile in one cell.
struct SaveItemData {
    std::int32_t id;
};

// One cell of the board and the tile standing in it.
struct Piece {
    // Takes the tile id and its sprite and hangs the tile's hidden number (id + 1) on the
    // sprite's centre; the label is null when the digit atlas is missing.
    Piece(plat::Sprite* sprite, int id);

    // The tile: it belongs in cell id.
    int id;
    // The tile's sprite, a child of the frame (which holds it); it stands at this cell's place.
    plat::Sprite* sprite;
    // Where the sprite stood and its z-order when a drag began.
    plat::Point savedPosition;
    int savedZOrder = 0;
    // The number of the tile created for this cell, a child of that tile's sprite (which holds
    // it): it travels with the tile, so cell k always refers to the number of tile k.
    CLabel* label = nullptr;

    // Trades tiles with other: each sprite moves to where the other one stands, then the cells
    // exchange ids and sprites. The saved position, z-order and label stay with the cells.
    void Swap(Piece& other);
};

// The tiles of a sliding puzzle: cell r x columns + c is row r from the top, column c from the
// left. The tile with the highest id is the gap: its sprite is never shown. The sprite of cell
// k always stands at cell k's place; only ids and sprites move.
class CPieceMgr {
public:
    // Cuts the picture's top-left width x height pixels into rows x columns tiles, added to
    // frame (not owned; it must outlive the manager) at zOrder, centred in it, hides the gap,
    // then shuffles. Stays empty when the picture cannot be loaded, there is no frame or cell.
    CPieceMgr(plat::Sprite* frame, int zOrder, const std::string& picture, int width, int height,
              int rows, int columns);
    // Removes every tile sprite (and so every number) from the frame.
    ~CPieceMgr();
    CPieceMgr(const CPieceMgr&) = delete;
    CPieceMgr& operator=(const CPieceMgr&) = delete;

    // The first cell whose sprite covers the frame point, the gap included; null when none.
    Piece* GetPiece(const plat::Point& framePoint);
    // The cell holding the tile id; null when none does.
    Piece* GetPiece(int id);
    // Cell index, 0 to GetCount() - 1; null outside.
    Piece* GetCell(int index);
    const Piece* GetCell(int index) const;
    int GetCount() const { return static_cast<int>(slots.size()); }
    int GetColumns() const { return columns; }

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
    // Every cell holds its own tile; an empty board counts as solved.
    bool Win() const;
    // Shows or hides the numbers of every tile but the gap.
    void ShowSeqNo(bool flag);

    // The ids in cell order; false when count is not the number of cells.
    bool Save(SaveItemData* items, int count) const;
    // Brings the stored ids back cell by cell; false when count is not the number of cells or
    // an id is held by no cell (the cells keep the arrangement reached).
    bool Load(const SaveItemData* items, int count);

private:
    int IndexOf(const Piece* cell) const { return static_cast<int>(cell - slots.data()); }

    plat::Sprite* frame = nullptr;
    int rows = 0;
    int columns = 0;
    std::vector<Piece> slots;
    CImage picture;
};

}  // namespace Mode2

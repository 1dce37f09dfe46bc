#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/Image.h"
#include "plat/core/Geometry.h"

namespace plat {
class Sprite;
}

namespace Mode1 {

// One entry of the save body: the id of the tile in one cell.
struct SaveItemData {
    std::int32_t id;
};

// One cell of the board and the tile standing in it.
struct Piece {
    // The tile: it belongs in cell id.
    int id = 0;
    // The tile's sprite, a child of the frame (which holds it); it stands at this cell's place.
    plat::Sprite* sprite = nullptr;
    // Where the sprite stood and its z-order when a drag began.
    plat::Point savedPosition;
    int savedZOrder = 0;

    // Trades tiles with other: each sprite moves to where the other one stands, then the cells
    // exchange ids and sprites. The saved position and z-order stay with the cells.
    void Swap(Piece& other);
};

// The tiles of a tile-swap board: cell r x columns + c is row r from the bottom, column c from
// the left. The sprite of cell k always stands at cell k's place; only ids and sprites move.
class CPieceMgr {
public:
    // Cuts the picture's top-left width x height pixels into rows x columns tiles, added to
    // frame (not owned; it must outlive the manager) at zOrder, centred in it, then shuffles.
    // Stays empty when the picture cannot be loaded, there is no frame or no cell.
    CPieceMgr(plat::Sprite* frame, int zOrder, const std::string& picture, int width, int height,
              int rows, int columns);
    // Removes every tile sprite from the frame.
    ~CPieceMgr();
    CPieceMgr(const CPieceMgr&) = delete;
    CPieceMgr& operator=(const CPieceMgr&) = delete;

    // The first cell whose sprite covers the frame point; null when none does.
    Piece* GetPiece(const plat::Point& framePoint);
    // The cell holding the tile id; null when none does.
    Piece* GetPiece(int id);
    // Cell index, 0 to GetCount() - 1; null outside.
    Piece* GetCell(int index);
    const Piece* GetCell(int index) const;
    int GetCount() const { return static_cast<int>(cells.size()); }

    // A new shuffle, never solved (a board of fewer than two cells is left as it is).
    void Random();
    void Reset() { Random(); }
    // Every cell holds its own tile; an empty board counts as solved.
    bool Win() const;

    // The ids in cell order; false when count is not the number of cells.
    bool Save(SaveItemData* items, int count) const;
    // Brings the stored ids back cell by cell; false when count is not the number of cells or
    // an id is held by no cell (the cells keep the arrangement reached).
    bool Load(const SaveItemData* items, int count);

private:
    std::vector<Piece> cells;
    CImage picture;
};

}  // namespace Mode1

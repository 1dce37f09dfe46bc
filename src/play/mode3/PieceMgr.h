#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/Image.h"
#include "plat/core/Geometry.h"

namespace plat {
class Sprite;
}

namespace Mode3 {

// One entry of the save body: the turn of the tile in one cell, in degrees.
struct SaveItemData {
    std::int32_t rotation;
};

// One tile; it never leaves its cell.
struct Piece {
    // 0, 90, 180 or 270 degrees; 0 is upright.
    int rotation = 0;
    // The tile's sprite, a child of the frame (which holds it), turned by rotation.
    plat::Sprite* sprite = nullptr;

    // A further quarter turn.
    void Turn();
};

// The tiles of a tile-rotation board: cell r x columns + c is row r from the bottom, column c
// from the left.
class CPieceMgr {
public:
    // Cuts the picture's top-left width x height pixels into rows x columns tiles, added to
    // frame (not owned; it must outlive the manager) at zOrder, centred in it, then turns them.
    // Stays empty when the picture cannot be loaded, there is no frame or no cell.
    CPieceMgr(plat::Sprite* frame, int zOrder, const std::string& picture, int width, int height,
              int rows, int columns);
    // Removes every tile sprite from the frame.
    ~CPieceMgr();
    CPieceMgr(const CPieceMgr&) = delete;
    CPieceMgr& operator=(const CPieceMgr&) = delete;

    // The first tile whose sprite covers the frame point; null when none does.
    Piece* GetPiece(const plat::Point& framePoint);
    // Cell index, 0 to GetCount() - 1; null outside.
    Piece* GetCell(int index);
    const Piece* GetCell(int index) const;
    int GetCount() const { return static_cast<int>(pieces.size()); }

    // Every tile a quarter, half or three-quarter turn further, never leaving all upright (an
    // empty board is left as it is).
    void Random();
    void Reset() { Random(); }
    // Every tile is upright; an empty board counts as solved.
    bool Win() const;

    // The rotations in cell order; false when count is not the number of tiles.
    bool Save(SaveItemData* items, int count) const;
    // Turns every tile to its stored rotation; false, with nothing turned, when count is not
    // the number of tiles or a stored rotation is not 0, 90, 180 or 270.
    bool Load(const SaveItemData* items, int count);

private:
    std::vector<Piece> pieces;
    CImage picture;
};

}  // namespace Mode3

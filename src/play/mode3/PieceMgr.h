#pragma once

#include <cstdint>
#include <string>

#include "play/TileBoard.h"

namespace Mode3 {

// One entry of the save body: the turn of the tile in one cell, in degrees.
struct SaveItemData {
    std::int32_t rotation;
};

// One tile; it never leaves its cell.
struct Piece {
    // An upright tile; the cell is not kept, as the tile never leaves it.
    Piece(plat::Sprite* tileSprite, int /*cell*/)
        : sprite(tileSprite), home(tileSprite->getPosition()) {}

    // 0, 90, 180 or 270 degrees; 0 is upright.
    int rotation = 0;
    // The tile's sprite, a child of the frame (which holds it), turned by rotation.
    plat::Sprite* sprite;
    // The centre of the tile's cell in the frame.
    plat::Point home;

    // A further quarter turn, the sprite turning over seconds (0: at once).
    void Turn(float seconds = 0);
    bool IsHome(int) const { return rotation == 0; }
    std::int32_t Saved() const { return rotation; }
};

// The tiles of a tile-rotation board: cell r x columns + c is row r from the bottom, column c
// from the left.
class CPieceMgr : public TileBoard<Piece, SaveItemData> {
public:
    // Cuts the picture's top-left width x height pixels into rows x columns tiles, added to
    // frame (not owned; it must outlive the manager) at zOrder, centred in it, then turns them.
    // Stays empty when the picture cannot be loaded, there is no frame or no cell.
    CPieceMgr(plat::Sprite* frame, int zOrder, const std::string& picture, int width, int height,
              int rows, int columns);

    // Every tile a quarter, half or three-quarter turn further, never leaving all upright (an
    // empty board is left as it is).
    void Random();
    void Reset() { Random(); }

    // Turns every tile to its stored rotation; false, with nothing turned, when count is not
    // the number of tiles or a stored rotation is not 0, 90, 180 or 270.
    bool Load(const SaveItemData* items, int count);
};

}  // namespace Mode3

#include "play/mode3/PieceMgr.h"

#include <cstdlib>

namespace Mode3 {

namespace {

bool IsQuarterTurn(std::int32_t degrees) {
    return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

}  // namespace

void Piece::Turn(float seconds) {
    rotation = (rotation + 90) % 360;
    Tween::Turn(sprite, float(rotation), seconds);
}

CPieceMgr::CPieceMgr(plat::Sprite* frameSprite, int zOrder, const std::string& name, int width,
                     int height, int rowCount, int columnCount)
    : TileBoard(frameSprite, zOrder, name, width, height, rowCount, columnCount,
                GridRows::FromBottom) {
    Random();
}

void CPieceMgr::Random() {
    // An empty board is always solved: turning it again would never end.
    if (cells.empty()) return;
    do {
        for (Piece& piece : cells) {
            const long turns = 1 + lrand48() % 3;
            for (long k = 0; k < turns; ++k) piece.Turn();
        }
    } while (Win());
}

bool CPieceMgr::Load(const SaveItemData* items, int count) {
    if (count != GetCount()) return false;
    // Any other value could never be reached by quarter turns; such a file is damaged.
    for (int k = 0; k < count; ++k) {
        if (!IsQuarterTurn(items[k].rotation)) return false;
    }
    for (int k = 0; k < count; ++k) {
        Piece& piece = cells[std::size_t(k)];
        while (piece.rotation != items[k].rotation) piece.Turn();
    }
    return true;
}

}  // namespace Mode3

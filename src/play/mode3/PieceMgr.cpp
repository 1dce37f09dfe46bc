#include "play/mode3/PieceMgr.h"

#include <cstdlib>

#include "plat/graph/Sprite.h"
#include "play/TileCells.h"
#include "play/TileGrid.h"

namespace Mode3 {

namespace {

bool IsQuarterTurn(std::int32_t degrees) {
    return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

}  // namespace

void Piece::Turn() {
    rotation = (rotation + 90) % 360;
    sprite->setRotation(float(rotation));
}

CPieceMgr::CPieceMgr(plat::Sprite* frame, int zOrder, const std::string& name, int width,
                     int height, int rows, int columns) {
    for (plat::Sprite* sprite : CutTileGrid(picture, name, frame, zOrder, width, height, rows,
                                            columns, GridRows::FromBottom)) {
        Piece piece;
        piece.sprite = sprite;
        pieces.push_back(piece);
    }
    Random();
}

CPieceMgr::~CPieceMgr() {
    for (Piece& piece : pieces) piece.sprite->removeFromParent();
}

Piece* CPieceMgr::GetPiece(const plat::Point& framePoint) {
    return TileCells::Covering(pieces, framePoint);
}

Piece* CPieceMgr::GetCell(int index) { return TileCells::At(pieces, index); }

const Piece* CPieceMgr::GetCell(int index) const {
    return const_cast<CPieceMgr*>(this)->GetCell(index);
}

void CPieceMgr::Random() {
    // An empty board is always solved: turning it again would never end.
    if (pieces.empty()) return;
    do {
        for (Piece& piece : pieces) {
            const long turns = 1 + lrand48() % 3;
            for (long k = 0; k < turns; ++k) piece.Turn();
        }
    } while (Win());
}

bool CPieceMgr::Win() const {
    for (const Piece& piece : pieces) {
        if (piece.rotation != 0) return false;
    }
    return true;
}

bool CPieceMgr::Save(SaveItemData* items, int count) const {
    if (count != GetCount()) return false;
    for (int k = 0; k < count; ++k) items[k].rotation = pieces[std::size_t(k)].rotation;
    return true;
}

bool CPieceMgr::Load(const SaveItemData* items, int count) {
    if (count != GetCount()) return false;
    // Any other value could never be reached by quarter turns; such a file is damaged.
    for (int k = 0; k < count; ++k) {
        if (!IsQuarterTurn(items[k].rotation)) return false;
    }
    for (int k = 0; k < count; ++k) {
        Piece& piece = pieces[std::size_t(k)];
        while (piece.rotation != items[k].rotation) piece.Turn();
    }
    return true;
}

}  // namespace Mode3

#include "play/mode1/PieceMgr.h"

#include <cstdlib>

#include "plat/graph/Sprite.h"
#include "play/TileCells.h"
#include "play/TileGrid.h"

namespace Mode1 {

void Piece::Swap(Piece& other) { TileCells::SwapTiles(*this, other); }

CPieceMgr::CPieceMgr(plat::Sprite* frame, int zOrder, const std::string& name, int width,
                     int height, int rows, int columns) {
    const std::vector<plat::Sprite*> tiles = CutTileGrid(
        picture, name, frame, zOrder, width, height, rows, columns, GridRows::FromBottom);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        Piece cell;
        cell.id = static_cast<int>(k);
        cell.sprite = tiles[k];
        cells.push_back(cell);
    }
    Random();
}

CPieceMgr::~CPieceMgr() {
    for (Piece& cell : cells) cell.sprite->removeFromParent();
}

Piece* CPieceMgr::GetPiece(const plat::Point& framePoint) {
    return TileCells::Covering(cells, framePoint);
}

Piece* CPieceMgr::GetPiece(int id) { return TileCells::Holding(cells, id); }

Piece* CPieceMgr::GetCell(int index) { return TileCells::At(cells, index); }

const Piece* CPieceMgr::GetCell(int index) const {
    return const_cast<CPieceMgr*>(this)->GetCell(index);
}

void CPieceMgr::Random() {
    const long n = static_cast<long>(cells.size());
    // One cell is always solved: shuffling it again would never end.
    if (n < 2) return;
    do {
        for (long k = 0; k < n; ++k) {
            const long i = lrand48() % n;
            const long j = lrand48() % n;
            if (i != j) cells[std::size_t(i)].Swap(cells[std::size_t(j)]);
        }
    } while (Win());
}

bool CPieceMgr::Win() const { return TileCells::InPlace(cells); }

bool CPieceMgr::Save(SaveItemData* items, int count) const {
    return TileCells::StoreIds(cells, items, count);
}

bool CPieceMgr::Load(const SaveItemData* items, int count) {
    return TileCells::RestoreIds(cells, items, count);
}

}  // namespace Mode1

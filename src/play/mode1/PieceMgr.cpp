#include "play/mode1/PieceMgr.h"

#include <cstdlib>

#include "plat/graph/Sprite.h"
#include "play/TileGrid.h"

namespace Mode1 {

namespace {

plat::Rect RectOf(const plat::Sprite* sprite) {
    const plat::Size size = sprite->getContentSize();
    const plat::Point at = sprite->getPosition();
    return plat::Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
}

}  // namespace

void Piece::Swap(Piece& other) {
    if (&other == this) return;
    const plat::Point mine = sprite->getPosition();
    sprite->setPosition(other.sprite->getPosition());
    other.sprite->setPosition(mine);
    std::swap(id, other.id);
    std::swap(sprite, other.sprite);
}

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
    for (Piece& cell : cells) {
        if (RectOf(cell.sprite).containsPoint(framePoint)) return &cell;
    }
    return nullptr;
}

Piece* CPieceMgr::GetPiece(int id) {
    for (Piece& cell : cells) {
        if (cell.id == id) return &cell;
    }
    return nullptr;
}

Piece* CPieceMgr::GetCell(int index) {
    return index >= 0 && index < GetCount() ? &cells[std::size_t(index)] : nullptr;
}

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

bool CPieceMgr::Win() const {
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (cells[k].id != static_cast<int>(k)) return false;
    }
    return true;
}

bool CPieceMgr::Save(SaveItemData* items, int count) const {
    if (count != GetCount()) return false;
    for (int k = 0; k < count; ++k) items[k].id = cells[std::size_t(k)].id;
    return true;
}

bool CPieceMgr::Load(const SaveItemData* items, int count) {
    if (count != GetCount()) return false;
    for (int k = 0; k < count; ++k) {
        Piece& cell = cells[std::size_t(k)];
        if (cell.id == items[k].id) continue;
        Piece* holder = GetPiece(static_cast<int>(items[k].id));
        if (!holder) return false;
        cell.Swap(*holder);
    }
    return true;
}

}  // namespace Mode1

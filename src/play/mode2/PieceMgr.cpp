#include "play/mode2/PieceMgr.h"

#include <cstdlib>

#include "plat/graph/Sprite.h"
#include "play/TileCells.h"
#include "play/TileGrid.h"
#include "shell/Enviroment.h"
#include "ui/Label.h"

namespace Mode2 {

Piece::Piece(plat::Sprite* tileSprite, int tileId) : id(tileId), sprite(tileSprite) {
    label = CLabel::labelWithValue(tileId + 1, "digit1.png", ScaleByEnv(10), ScaleByEnv(20), '.');
    if (!label) return;
    const plat::Size size = sprite->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    label->setVisible(false);
    sprite->addChild(label, 0);
}

void Piece::Swap(Piece& other) { TileCells::SwapTiles(*this, other); }

CPieceMgr::CPieceMgr(plat::Sprite* frameSprite, int zOrder, const std::string& name, int width,
                     int height, int rowCount, int columnCount)
    : frame(frameSprite), rows(rowCount), columns(columnCount) {
    const std::vector<plat::Sprite*> tiles =
        CutTileGrid(picture, name, frame, zOrder, width, height, rows, columns, GridRows::FromTop);
    if (tiles.empty()) return;
    slots.reserve(tiles.size());
    for (std::size_t k = 0; k < tiles.size(); ++k)
        slots.emplace_back(tiles[k], static_cast<int>(k));
    slots.back().sprite->setVisible(false);
    Random();
}

CPieceMgr::~CPieceMgr() {
    for (Piece& cell : slots) cell.sprite->removeFromParent();
}

Piece* CPieceMgr::GetPiece(const plat::Point& framePoint) {
    return TileCells::Covering(slots, framePoint);
}

Piece* CPieceMgr::GetPiece(int id) { return TileCells::Holding(slots, id); }

Piece* CPieceMgr::GetCell(int index) { return TileCells::At(slots, index); }

const Piece* CPieceMgr::GetCell(int index) const {
    return const_cast<CPieceMgr*>(this)->GetCell(index);
}

Piece* CPieceMgr::GetSlidePiece(const plat::Point& start, const plat::Point& end) {
    const Piece* under = GetPiece(start);
    if (!under) return nullptr;
    const int i = IndexOf(under);
    const int dx = static_cast<int>(end.x - start.x);
    const int dy = static_cast<int>(end.y - start.y);
    // Frame points grow upwards while rows are counted from the top.
    if (std::abs(dx) < std::abs(dy)) return GetCell(dy <= 0 ? i + columns : i - columns);
    if (dx <= 0) return i % columns == 0 ? nullptr : GetCell(i - 1);
    return i % columns == columns - 1 ? nullptr : GetCell(i + 1);
}

bool CPieceMgr::IsNeighbor(const Piece* a, const Piece* b) const {
    const int i = IndexOf(a), j = IndexOf(b);
    const int higher = i > j ? i : j;
    return std::abs(i - j) == columns || (std::abs(i - j) == 1 && higher % columns != 0);
}

void CPieceMgr::Right(int start, int count) {
    for (int k = start; k < start + count; ++k)
        slots[std::size_t(k)].Swap(slots[std::size_t(k + 1)]);
}

void CPieceMgr::Random(int k) {
    if (k < 2) return;
    long m = k - 1;
    long transpositions = 0;
    for (int i = 0; i <= k - 2; ++i) {
        const long x = lrand48();
        // The last single swap is only needed to make the count of swaps even.
        if (i == k - 2 && transpositions % 2 == 0) break;
        const long shift = x % m + 1;
        Right(i, static_cast<int>(shift));
        transpositions += shift;
        --m;
    }
}

void CPieceMgr::Random() {
    const int n = GetCount();
    // Fewer than two tiles besides the gap have no unsolved even arrangement: it would never end.
    if (n < 3) return;
    do {
        for (int round = 0; round < 4; ++round) Random(n - 1);
    } while (Win());
}

void CPieceMgr::Reset() {
    // The shuffle keeps the gap where it is, so it must start from the gap at home.
    for (int i = 0; i + 1 < GetCount(); ++i) {
        Piece& cell = slots[std::size_t(i)];
        if (cell.id != i) cell.Swap(*GetPiece(i));
    }
    Random();
}

bool CPieceMgr::Win() const { return TileCells::InPlace(slots); }

void CPieceMgr::ShowSeqNo(bool flag) {
    if (slots.size() < 2) return;
    for (std::size_t k = 0; k + 1 < slots.size(); ++k) {
        if (slots[k].label) slots[k].label->setVisible(flag);
    }
}

bool CPieceMgr::Save(SaveItemData* items, int count) const {
    return TileCells::StoreIds(slots, items, count);
}

bool CPieceMgr::Load(const SaveItemData* items, int count) {
    return TileCells::RestoreIds(slots, items, count);
}

}  // namespace Mode2

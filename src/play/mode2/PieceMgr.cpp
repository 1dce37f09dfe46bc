#include "play/mode2/PieceMgr.h"

#include <cstdlib>

#include "play/TileLook.h"
#include "shell/Enviroment.h"
#include "ui/Label.h"

namespace Mode2 {

Piece::Piece(plat::Sprite* tileSprite, int tileId) : MovingTile(tileSprite, tileId) {
    label = CLabel::labelWithValue(tileId + 1, "digit1.png", ScaleByEnv(10), ScaleByEnv(20), '.');
    if (!label) return;
    const plat::Size size = sprite->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    label->setVisible(false);
    TileLook::AddBadge(label);
    sprite->addChild(label, 0);
}

CPieceMgr::CPieceMgr(plat::Sprite* frameSprite, int zOrder, const std::string& name, int width,
                     int height, int rowCount, int columnCount)
    : MovingTileBoard(frameSprite, zOrder, name, width, height, rowCount, columnCount,
                      GridRows::FromTop) {
    if (cells.empty()) return;
    cells.back().sprite->setVisible(false);
    Random();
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
        cells[std::size_t(k)].Swap(cells[std::size_t(k + 1)]);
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
        Piece& cell = cells[std::size_t(i)];
        if (cell.id != i) cell.Swap(*GetPiece(i));
    }
    Random();
}

void CPieceMgr::ShowSeqNo(bool flag) {
    if (cells.size() < 2) return;
    for (std::size_t k = 0; k + 1 < cells.size(); ++k) {
        if (cells[k].label) cells[k].label->setVisible(flag);
    }
}

void CPieceMgr::FillGap() {
    Piece* gap = GetPiece(GetCount() - 1);
    if (!gap || gap->sprite->isVisible()) return;
    gap->sprite->setOpacity(0);
    gap->sprite->setVisible(true);
    Tween::Fade(gap->sprite, 255);
}

}  // namespace Mode2

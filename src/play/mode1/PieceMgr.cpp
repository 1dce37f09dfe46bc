#include "play/mode1/PieceMgr.h"

#include <cstdlib>

#include "plat/graph/Sprite.h"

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
    // No cells at all keeps a zero grid from dividing the picture by zero.
    if (!frame || rows < 1 || columns < 1 || !picture.Load(name.c_str())) return;
    if (!picture.GetTexture()) return;
    const int w = width / columns, h = height / rows;
    const plat::Size frameSize = frame->getContentSize();
    const float left = (frameSize.width - float(width)) / 2;
    const float bottom = (frameSize.height - float(height)) / 2;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const plat::Rect part(float(c * w), float((rows - 1 - r) * h), float(w), float(h));
            // The texture exists, so every tile gets its sprite.
            plat::Sprite* sprite = picture.CreateSprite(part);
            Piece cell;
            cell.id = r * columns + c;
            cell.sprite = sprite;
            cells.push_back(cell);
            sprite->setPosition((float(c) + 0.5f) * float(w) + left,
                                (float(r) + 0.5f) * float(h) + bottom);
            frame->addChild(sprite, zOrder);
        }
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

#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "plat/graph/Sprite.h"

// What the tile modes' piece managers do alike with their cells, each cell having a sprite
// (and, where the tiles move, an id).
namespace TileCells {

// The rectangle a centred sprite covers in its parent's coordinates.
inline plat::Rect RectOf(const plat::Sprite* sprite) {
    const plat::Size size = sprite->getContentSize();
    const plat::Point at = sprite->getPosition();
    return plat::Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
}

// The first cell whose sprite covers point (the sprites' parent's coordinates); null when none.
template <class Cell>
Cell* Covering(std::vector<Cell>& cells, const plat::Point& point) {
    for (Cell& cell : cells) {
        if (RectOf(cell.sprite).containsPoint(point)) return &cell;
    }
    return nullptr;
}

// The cell at index; null outside the cells.
template <class Cell>
Cell* At(std::vector<Cell>& cells, int index) {
    return index >= 0 && std::size_t(index) < cells.size() ? &cells[std::size_t(index)] : nullptr;
}

// The cell holding the tile id; null when none does.
template <class Cell>
Cell* Holding(std::vector<Cell>& cells, int id) {
    for (Cell& cell : cells) {
        if (cell.id == id) return &cell;
    }
    return nullptr;
}

// Trades tiles: each sprite moves to where the other one stands, then the cells exchange ids
// and sprites; everything else stays with the cells.
template <class Cell>
void SwapTiles(Cell& a, Cell& b) {
    if (&a == &b) return;
    const plat::Point mine = a.sprite->getPosition();
    a.sprite->setPosition(b.sprite->getPosition());
    b.sprite->setPosition(mine);
    std::swap(a.id, b.id);
    std::swap(a.sprite, b.sprite);
}

// Every cell k holds tile k; no cells count as solved.
template <class Cell>
bool InPlace(const std::vector<Cell>& cells) {
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (cells[k].id != static_cast<int>(k)) return false;
    }
    return true;
}

// The ids in cell order; false when count is not the number of cells.
template <class Cell, class Item>
bool StoreIds(const std::vector<Cell>& cells, Item* items, int count) {
    if (std::size_t(count) != cells.size()) return false;
    for (int k = 0; k < count; ++k) items[k].id = cells[std::size_t(k)].id;
    return true;
}

// Brings the stored ids back cell by cell; false when count is not the number of cells or an
// id is held by no cell (the cells keep the arrangement reached).
template <class Cell, class Item>
bool RestoreIds(std::vector<Cell>& cells, const Item* items, int count) {
    if (std::size_t(count) != cells.size()) return false;
    for (int k = 0; k < count; ++k) {
        Cell& cell = cells[std::size_t(k)];
        if (cell.id == items[k].id) continue;
        Cell* holder = Holding(cells, static_cast<int>(items[k].id));
        if (!holder) return false;
        cell.Swap(*holder);
    }
    return true;
}

}  // namespace TileCells

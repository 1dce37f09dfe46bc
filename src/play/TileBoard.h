#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pictures/Image.h"
#include "plat/graph/Sprite.h"
#include "play/TileGrid.h"
#include "play/TileLook.h"
#include "ui/Tween.h"

// A picture cut into a grid of tiles, one cell a tile, and what every tile mode asks of it.
// Cell r x columns + c stands in row r (counted as the numbering says), column c from the
// left. A Cell is built as Cell(sprite, index) and has:
// - sprite, the tile's sprite, a child of the frame (which holds it);
// - home, the centre of the cell's place in the frame: the sprite is drawn there once its
//   motion has ended, and touches are judged by it, never by where the sprite is drawn;
// - IsHome(index), whether the cell shows what the solved picture shows there;
// - Saved(), the cell's value in the save body.
// Item is one entry of the save body, a struct of one 32-bit value.
template <class Cell, class Item>
class TileBoard {
public:
    using Tile = Cell;
    using SaveItem = Item;

    TileBoard(const TileBoard&) = delete;
    TileBoard& operator=(const TileBoard&) = delete;

    // The first cell, in cell order, whose place covers the frame point; null when none does.
    Cell* GetPiece(const plat::Point& framePoint) {
        for (Cell& cell : cells) {
            if (RectOf(cell).containsPoint(framePoint)) return &cell;
        }
        return nullptr;
    }
    // Cell index, 0 to GetCount() - 1; null outside.
    Cell* GetCell(int index) {
        return index >= 0 && std::size_t(index) < cells.size() ? &cells[std::size_t(index)]
                                                               : nullptr;
    }
    const Cell* GetCell(int index) const { return const_cast<TileBoard*>(this)->GetCell(index); }
    int GetCount() const { return static_cast<int>(cells.size()); }
    int GetColumns() const { return columns; }
    // The index of a cell of this board.
    int IndexOf(const Cell* cell) const { return static_cast<int>(cell - cells.data()); }

    // Every cell is home; an empty board counts as solved.
    bool Win() const {
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (!cells[k].IsHome(static_cast<int>(k))) return false;
        }
        return true;
    }
    // Every tile's motion jumps to its end, so a new move starts from a still board.
    void FinishMotion() {
        for (Cell& cell : cells) TileLook::Finish(cell.sprite);
    }
    // Every cell's value in cell order; false when count is not the number of cells.
    bool Save(Item* items, int count) const {
        if (count != GetCount()) return false;
        for (int k = 0; k < count; ++k) items[k] = Item{cells[std::size_t(k)].Saved()};
        return true;
    }

protected:
    // Cuts the picture's top-left width x height pixels into rows x columns bevelled tiles, added
    // to frame (not owned; it must outlive the board) at zOrder, centred in it. Stays empty when
    // the picture cannot be loaded, there is no frame or no cell.
    TileBoard(plat::Sprite* frameSprite, int zOrder, const std::string& name, int width, int height,
              int rowCount, int columnCount, GridRows numbering)
        : frame(frameSprite), rows(rowCount), columns(columnCount) {
        const std::vector<plat::Sprite*> tiles =
            CutTileGrid(picture, name, frame, zOrder, width, height, rows, columns, numbering);
        cells.reserve(tiles.size());
        for (std::size_t k = 0; k < tiles.size(); ++k)
            cells.emplace_back(tiles[k], static_cast<int>(k));
    }
    // Removes every tile sprite from the frame.
    ~TileBoard() {
        for (Cell& cell : cells) cell.sprite->removeFromParent();
    }

    // Not owned; the tile sprites are its children.
    plat::Sprite* frame;
    int rows;
    int columns;
    std::vector<Cell> cells;
    // Holds the tiles' texture.
    CImage picture;

private:
    // The rectangle the cell's tile covers at rest in the frame's coordinates.
    static plat::Rect RectOf(const Cell& cell) {
        const plat::Size size = cell.sprite->getContentSize();
        const plat::Point at = cell.home;
        return plat::Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
    }
};

// A tile that trades cells with others: cell k holds the tile id, which belongs in cell id.
struct MovingTile {
    MovingTile(plat::Sprite* tileSprite, int tileId)
        : id(tileId), sprite(tileSprite), home(tileSprite->getPosition()) {}

    // The tile: it belongs in cell id.
    int id;
    // The tile's sprite, a child of the frame (which holds it); it comes to rest at home.
    plat::Sprite* sprite;
    // This cell's place; it stays with the cell.
    plat::Point home;
    // The sprite's z-order when a drag began.
    int savedZOrder = 0;

    bool IsHome(int index) const { return id == index; }
    std::int32_t Saved() const { return id; }
};

// Trades tiles: the cells exchange ids and sprites, and each sprite goes to its new cell's
// home, gliding over seconds (0: at once); everything else stays with the cells.
template <class Tile>
void SwapTiles(Tile& a, Tile& b, float seconds = 0) {
    if (&a == &b) return;
    std::swap(a.id, b.id);
    std::swap(a.sprite, b.sprite);
    Tween::Glide(a.sprite, a.home, seconds);
    Tween::Glide(b.sprite, b.home, seconds);
}

// A board of moving tiles (Cell derives from MovingTile and has Swap(other)): the sprite of
// cell k always comes to rest at cell k's place; only ids and sprites move.
template <class Cell, class Item>
class MovingTileBoard : public TileBoard<Cell, Item> {
public:
    using TileBoard<Cell, Item>::GetPiece;

    // The cell holding the tile id; null when none does.
    Cell* GetPiece(int id) {
        for (Cell& cell : this->cells) {
            if (cell.id == id) return &cell;
        }
        return nullptr;
    }
    // Brings the stored ids back cell by cell; false when count is not the number of cells or
    // an id is held by no cell (the cells keep the arrangement reached).
    bool Load(const Item* items, int count) {
        if (count != this->GetCount()) return false;
        for (int k = 0; k < count; ++k) {
            Cell& cell = this->cells[std::size_t(k)];
            const int stored = static_cast<int>(items[k].id);
            if (cell.id == stored) continue;
            Cell* holder = GetPiece(stored);
            if (!holder) return false;
            cell.Swap(*holder);
        }
        return true;
    }

protected:
    using TileBoard<Cell, Item>::TileBoard;
};

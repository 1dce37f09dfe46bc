#pragma once

#include "plat/graph/Sprite.h"

// Dragging a tile of a board whose cells remember where their sprite stood (savedPosition,
// savedZOrder), for the modes that move tiles by dragging.
namespace TileDrag {

// The z-order of a dragged tile, over the others.
constexpr int kDraggedZOrder = 1;

// Remembers where and how the cell's sprite stands, then raises it over the others.
template <class Cell>
void Lift(Cell& cell) {
    cell.savedPosition = cell.sprite->getPosition();
    cell.savedZOrder = cell.sprite->getZOrder();
    cell.sprite->setZOrder(kDraggedZOrder);
}

// The cell's sprite back where and how it stood when it was lifted.
template <class Cell>
void PutBack(Cell& cell) {
    cell.sprite->setPosition(cell.savedPosition);
    cell.sprite->setZOrder(cell.savedZOrder);
}

}  // namespace TileDrag

#pragma once

#include "play/TilePlayScene.h"

// A tile scene whose tiles are dragged: the tile grabbed is lifted over the others and follows
// the finger, and a cancelled drag puts it back. The mode says which tile may be grabbed and
// what a drop does. Cells remember where their sprite stood (savedPosition, savedZOrder).
template <class Mgr>
class TileDragScene : public TilePlayScene<Mgr> {
protected:
    using Piece = typename Mgr::Tile;
    using PieceTouch = CPlaySceneBase::PieceTouch;
    using TilePlayScene<Mgr>::TilePlayScene;

    // cell (null for none) becomes the dragged cell; its tile, grabbed at framePoint, is
    // lifted to follow the finger.
    PieceTouch Grab(Piece* cell, const plat::Point& framePoint) {
        dragged = cell;
        if (!cell) return PieceTouch::Missed;
        this->dragOffset = framePoint - cell->sprite->getPosition();
        cell->savedPosition = cell->sprite->getPosition();
        cell->savedZOrder = cell->sprite->getZOrder();
        cell->sprite->setZOrder(kDraggedZOrder);
        return PieceTouch::Held;
    }
    // The cell's sprite back where and how it stood when it was grabbed.
    static void PutBack(Piece& cell) {
        cell.sprite->setPosition(cell.savedPosition);
        cell.sprite->setZOrder(cell.savedZOrder);
    }
    void MovePieceDrag() override { this->FollowFinger(dragged ? dragged->sprite : nullptr); }
    void CancelPieceDrag() override {
        if (dragged) PutBack(*dragged);
        dragged = nullptr;
    }

    // A cell of the scene's board, or null.
    Piece* dragged = nullptr;

private:
    // Over the other tiles.
    static constexpr int kDraggedZOrder = 1;
};

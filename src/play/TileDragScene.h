#pragma once

#include "play/TileLook.h"
#include "play/TilePlayScene.h"
#include "ui/Tween.h"

// A tile scene whose tiles are dragged: the tile grabbed is lifted over the others and follows
// the finger, and a cancelled drag glides it back. The mode says which tile may be grabbed and
// what a drop does. Cells remember their sprite's z-order (savedZOrder) while it is held.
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
        this->pieceMgr->FinishMotion();
        this->dragOffset = framePoint - cell->home;
        cell->savedZOrder = cell->sprite->getZOrder();
        cell->sprite->setZOrder(kDraggedZOrder);
        TileLook::Lift(cell->sprite);
        return PieceTouch::Held;
    }
    // The cell's tile put down: back to its size, and to its z-order once it has landed; its
    // sprite still where it was let go.
    static void PutDown(Piece& cell) { TileLook::Settle(cell.sprite, cell.savedZOrder); }
    // The cell's tile put down and gliding home.
    static void PutBack(Piece& cell) {
        PutDown(cell);
        Tween::Glide(cell.sprite, cell.home);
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

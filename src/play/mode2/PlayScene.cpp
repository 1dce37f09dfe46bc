#include "play/mode2/PlayScene.h"

#include "play/TileDrag.h"

namespace Mode2 {

CPlayScene::CPlayScene(CSceneCallBack* sceneCallBack) : TilePlayScene(sceneCallBack) {
    pieceMgr->ShowSeqNo(header.extra != 0);
    (void)Load();
}

CPlaySceneBase::PieceTouch CPlayScene::BeginPieceDrag(const plat::Point& at) {
    dragged = nullptr;
    dragOffset = at;
    Piece* cell = pieceMgr->GetPiece(at);
    // The gap cannot be dragged.
    if (!cell || !cell->sprite->isVisible()) return PieceTouch::Missed;
    dragged = cell;
    dragOffset = at - cell->sprite->getPosition();
    TileDrag::Lift(*cell);
    return PieceTouch::Held;
}

void CPlayScene::MovePieceDrag() { FollowFinger(dragged ? dragged->sprite : nullptr); }

void CPlayScene::DropPiece() {
    if (!dragged) return;
    Piece* cell = dragged;
    dragged = nullptr;
    CAudio::Instance()->Slide();
    const plat::Point end = cell->sprite->getPosition();
    TileDrag::PutBack(*cell);
    // From where the finger first touched the tile to where the tile's centre was let go.
    const plat::Point start = dragOffset + cell->savedPosition;
    Piece* target = pieceMgr->GetSlidePiece(start, end);
    if (!target || target->sprite->isVisible() || !pieceMgr->IsNeighbor(cell, target)) return;
    cell->Swap(*target);
    Moved();
}

void CPlayScene::CancelPieceDrag() {
    if (dragged) TileDrag::PutBack(*dragged);
    dragged = nullptr;
}

}  // namespace Mode2

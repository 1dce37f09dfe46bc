/*
 * Drags a visible tile and slides it into the gap if the drag points there, or puts it back. Load
 * runs after the numbers are shown or hidden.
 */
#include "play/mode2/PlayScene.h"

namespace Mode2 {

CPlayScene::CPlayScene(CSceneCallBack* sceneCallBack) : TileDragScene(sceneCallBack) {
    pieceMgr->ShowSeqNo(header.extra != 0);
    (void)Load();
}

CPlaySceneBase::PieceTouch CPlayScene::BeginPieceDrag(const plat::Point& at) {
    dragOffset = at;
    Piece* cell = pieceMgr->GetPiece(at);
    return Grab(cell && cell->sprite->isVisible() ? cell : nullptr, at);
}

void CPlayScene::DropPiece() {
    Piece* cell = dragged;
    dragged = nullptr;
    if (!cell) return;
    CAudio::Instance()->Slide();
    // From where the finger first touched the tile to where the tile's centre was let go.
    const plat::Point start = dragOffset + cell->home;
    Piece* target = pieceMgr->GetSlidePiece(start, cell->sprite->getPosition());
    // Before the board is solved, a visible target is an ordinary tile rather than the gap, so the
    // drag is undone without counting a move.
    if (!target || target->sprite->isVisible() || !pieceMgr->IsNeighbor(cell, target)) {
        PutBack(*cell);
        return;
    }
    PutDown(*cell);
    cell->Swap(*target, Tween::kGlideSeconds);
    Moved();
}

void CPlayScene::Celebrate() {
    pieceMgr->ShowSeqNo(false);
    pieceMgr->FillGap();
    TileDragScene::Celebrate();
}

}  // namespace Mode2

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
    const plat::Point end = cell->sprite->getPosition();
    PutBack(*cell);
    // From where the finger first touched the tile to where the tile's centre was let go.
    const plat::Point start = dragOffset + cell->savedPosition;
    Piece* target = pieceMgr->GetSlidePiece(start, end);
    if (!target || target->sprite->isVisible() || !pieceMgr->IsNeighbor(cell, target)) return;
    cell->Swap(*target);
    Moved();
}

}  // namespace Mode2

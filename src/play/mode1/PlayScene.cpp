#include "play/mode1/PlayScene.h"

namespace Mode1 {

CPlayScene::CPlayScene(CSceneCallBack* sceneCallBack) : TileDragScene(sceneCallBack) {
    (void)Load();
}

CPlaySceneBase::PieceTouch CPlayScene::BeginPieceDrag(const plat::Point& at) {
    return Grab(pieceMgr->GetPiece(at), at);
}

void CPlayScene::DropPiece() {
    Piece* cell = dragged;
    dragged = nullptr;
    if (!cell) return;
    const plat::Point dropped = cell->sprite->getPosition();
    PutBack(*cell);
    Piece* target = pieceMgr->GetPiece(dropped);
    if (!target || target == cell) return;
    CAudio::Instance()->Slide();
    cell->Swap(*target);
    Moved();
}

}  // namespace Mode1

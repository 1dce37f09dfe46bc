/*
 * Lets a tile be dragged and, on release, trades it with the tile under its sprite's centre, or
 * puts it back.
 */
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
    // Cleared first, so every way out below leaves no tile marked as dragged.
    dragged = nullptr;
    if (!cell) return;
    Piece* target = pieceMgr->GetPiece(cell->sprite->getPosition());
    if (!target || target == cell) {
        PutBack(*cell);
        return;
    }
    PutDown(*cell);
    CAudio::Instance()->Slide();
    cell->Swap(*target, Tween::kGlideSeconds);
    Moved();
    ShowPlaced({cell, target});
}

}  // namespace Mode1

#include "play/mode1/PlayScene.h"

#include "play/TileDrag.h"

namespace Mode1 {

CPlayScene::CPlayScene(CSceneCallBack* sceneCallBack) : TilePlayScene(sceneCallBack) {
    (void)Load();
}

CPlaySceneBase::PieceTouch CPlayScene::BeginPieceDrag(const plat::Point& at) {
    dragged = pieceMgr->GetPiece(at);
    if (!dragged) return PieceTouch::Missed;
    dragOffset = at - dragged->sprite->getPosition();
    TileDrag::Lift(*dragged);
    return PieceTouch::Held;
}

void CPlayScene::MovePieceDrag() { FollowFinger(dragged ? dragged->sprite : nullptr); }

void CPlayScene::DropPiece() {
    if (!dragged) return;
    const plat::Point dropped = dragged->sprite->getPosition();
    TileDrag::PutBack(*dragged);
    Piece* target = pieceMgr->GetPiece(dropped);
    if (!target || target == dragged) return;
    CAudio::Instance()->Slide();
    dragged->Swap(*target);
    Moved();
}

void CPlayScene::CancelPieceDrag() {
    if (dragged) TileDrag::PutBack(*dragged);
}

}  // namespace Mode1

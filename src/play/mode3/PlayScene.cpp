#include "play/mode3/PlayScene.h"

namespace Mode3 {

CPlayScene::CPlayScene(CSceneCallBack* sceneCallBack) : TilePlayScene(sceneCallBack) {
    (void)Load();
}

CPlaySceneBase::PieceTouch CPlayScene::BeginPieceDrag(const plat::Point& at) {
    touched = pieceMgr->GetPiece(at);
    if (!touched) return PieceTouch::Missed;
    CAudio::Instance()->Slide();
    touched->Turn();
    Moved();
    return PieceTouch::Taken;
}

}  // namespace Mode3

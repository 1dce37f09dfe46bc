/*
 * Turns the tile under a new touch at once and counts it as a move; a touch that hits no tile
 * changes nothing.
 */
#include "play/mode3/PlayScene.h"

namespace Mode3 {

CPlayScene::CPlayScene(CSceneCallBack* sceneCallBack) : TilePlayScene(sceneCallBack) {
    (void)Load();
}

CPlaySceneBase::PieceTouch CPlayScene::BeginPieceDrag(const plat::Point& at) {
    touched = pieceMgr->GetPiece(at);
    if (!touched) return PieceTouch::Missed;
    pieceMgr->FinishMotion();
    CAudio::Instance()->Slide();
    touched->Turn(Tween::kTurnSeconds);
    Moved();
    ShowPlaced({touched});
    return PieceTouch::Taken;
}

}  // namespace Mode3

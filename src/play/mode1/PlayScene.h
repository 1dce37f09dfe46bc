#pragma once

#include "play/TilePlayScene.h"
#include "play/mode1/PieceMgr.h"

namespace Mode1 {

// Tile swap: a tile dragged onto another trades places with it, one move a trade; solved when
// every tile is back in its own cell. The board never pans.
class CPlayScene : public TilePlayScene<CPieceMgr> {
public:
    // callBack is not owned and must outlive the scene.
    explicit CPlayScene(CSceneCallBack* callBack);

private:
    PieceTouch BeginPieceDrag(const plat::Point& framePoint) override;
    void MovePieceDrag() override;
    void DropPiece() override;
    void CancelPieceDrag() override;

    // A cell of pieceMgr, or null.
    Piece* dragged = nullptr;
};

}  // namespace Mode1

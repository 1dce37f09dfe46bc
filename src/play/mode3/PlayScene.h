#pragma once

#include "play/TilePlayScene.h"
#include "play/mode3/PieceMgr.h"

namespace Mode3 {

// Tile rotation: a tap turns a tile a quarter turn further, one move a tap; solved when every
// tile stands upright. The board never pans.
class CPlayScene : public TilePlayScene<CPieceMgr> {
public:
    // callBack is not owned and must outlive the scene.
    explicit CPlayScene(CSceneCallBack* callBack);

private:
    // The turn happens as the finger comes down; holding or dragging it does nothing more.
    PieceTouch BeginPieceDrag(const plat::Point& framePoint) override;

    // A tile of pieceMgr, or null.
    Piece* touched = nullptr;
};

}  // namespace Mode3

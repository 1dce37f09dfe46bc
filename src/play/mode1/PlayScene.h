#pragma once

#include "play/TileDragScene.h"
#include "play/mode1/PieceMgr.h"

namespace Mode1 {

// Tile swap: a tile dragged onto another trades places with it, one move a trade; solved when
// every tile is back in its own cell. The board never pans.
class CPlayScene : public TileDragScene<CPieceMgr> {
public:
    // callBack is not owned and must outlive the scene.
    explicit CPlayScene(CSceneCallBack* callBack);

private:
    PieceTouch BeginPieceDrag(const plat::Point& framePoint) override;
    // The tile let go over another trades places with it.
    void DropPiece() override;
};

}  // namespace Mode1

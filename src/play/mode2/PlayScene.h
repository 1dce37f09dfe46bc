#pragma once

#include "play/TileDragScene.h"
#include "play/mode2/PieceMgr.h"

namespace Mode2 {

// Sliding tiles: a tile next to the gap, dragged towards it, slides into it, one move a slide;
// solved when every tile is back in its own cell. The board never pans.
class CPlayScene : public TileDragScene<CPieceMgr> {
public:
    // callBack is not owned and must outlive the scene.
    explicit CPlayScene(CSceneCallBack* callBack);

private:
    // Any tile but the gap can be grabbed.
    PieceTouch BeginPieceDrag(const plat::Point& framePoint) override;
    // The tile slides into the gap when the drag points from it to the gap beside it.
    void DropPiece() override;
    // The gap fills with its tile and the numbers hide before the confetti.
    void Celebrate() override;
};

}  // namespace Mode2

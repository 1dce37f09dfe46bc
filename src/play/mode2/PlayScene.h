#pragma once

#include <memory>

#include "play/PlaySceneBase.h"
#include "play/mode2/PieceMgr.h"

class CMenuItemFrame;

namespace Mode2 {

// Sliding tiles: a tile next to the gap, dragged towards it, slides into it, one move a slide;
// solved when every tile is back in its own cell. The board never pans.
class CPlayScene : public CPlaySceneBase {
public:
    // callBack is not owned and must outlive the scene.
    explicit CPlayScene(CSceneCallBack* callBack);
    ~CPlayScene() override;

    bool touchBegan(plat::Touch* touch) override;
    void touchMoved(plat::Touch* touch) override;
    void touchEnded(plat::Touch* touch) override;
    void touchCancelled(plat::Touch* touch) override;
    // Writes the ids of an unsolved board; nothing for a solved or empty one.
    void Save() override;
    bool Load() override;
    // The "rearrange" button: a new shuffle and the clock back to 0; the moves stay.
    virtual void OnRearrange(plat::Ref* sender);

    // The tiles; owned by the scene.
    const CPieceMgr& GetPieceMgr() const { return *pieceMgr; }

private:
    // A tile is following a finger: further fingers are not taken until it is let go.
    bool IsDragging() const;
    // The dragged tile's sprite back where and how it stood when the drag began.
    void PutBack();

    // A cell of pieceMgr, or null.
    Piece* dragged = nullptr;
    std::unique_ptr<CPieceMgr> pieceMgr;
    // In the scene's menu; turned off once the game is won.
    CMenuItemFrame* rearrange = nullptr;
};

}  // namespace Mode2

#pragma once

#include <memory>

#include "play/PlaySceneBase.h"
#include "play/mode3/PieceMgr.h"

class CMenuItemFrame;

namespace Mode3 {

// Tile rotation: a tap turns a tile a quarter turn further, one move a tap; solved when every
// tile stands upright. The board never pans.
class CPlayScene : public CPlaySceneBase {
public:
    // callBack is not owned and must outlive the scene.
    explicit CPlayScene(CSceneCallBack* callBack);
    ~CPlayScene() override;

    bool touchBegan(plat::Touch* touch) override;
    void touchMoved(plat::Touch* touch) override;
    void touchEnded(plat::Touch* touch) override;
    void touchCancelled(plat::Touch* touch) override;
    // Writes the rotations of an unsolved board; nothing for a solved or empty one.
    void Save() override;
    // False also for a file whose rotations are not all quarter turns: it is not used.
    bool Load() override;
    // The "rearrange" button: every tile turned further and the clock back to 0; the moves
    // stay.
    virtual void OnRearrange(plat::Ref* sender);

    // The tiles; owned by the scene.
    const CPieceMgr& GetPieceMgr() const { return *pieceMgr; }

private:
    // A tile of pieceMgr, or null.
    Piece* touched = nullptr;
    std::unique_ptr<CPieceMgr> pieceMgr;
    // In the scene's menu; turned off once the game is won.
    CMenuItemFrame* rearrange = nullptr;
};

}  // namespace Mode3

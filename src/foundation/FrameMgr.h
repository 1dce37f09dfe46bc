#pragma once

namespace plat {
class SpriteFrame;
}

// The user-interface atlas "main.plist" / "main.png", loaded into the platform's frame
// cache by the first Instance() call. Part of the game world.
class CFrameMgr {
public:
    static CFrameMgr* Instance();

    // The cached frame name + ".png", or null. Not retained for the caller.
    plat::SpriteFrame* GetFrame(const char* name);

private:
    CFrameMgr();
};

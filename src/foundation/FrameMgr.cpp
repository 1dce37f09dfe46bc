#include "foundation/FrameMgr.h"

#include <string>

#include "plat/graph/FrameCache.h"
#include "plat/system/Host.h"
#include "shell/GameWorld.h"

CFrameMgr* CFrameMgr::Instance() {
    return &CGameWorld::Current().frames.Get([] { return new CFrameMgr(); });
}

CFrameMgr::CFrameMgr() {
    // Without the atlas every lookup finds nothing and the buttons are not made.
    if (!plat::FrameCache::instance().addSpriteFramesWithFile("main.plist")) {
        plat::Host::log("atlas",
                        "cannot load main.plist: atlas or its texture missing or unreadable");
    }
}

plat::SpriteFrame* CFrameMgr::GetFrame(const char* name) {
    return plat::FrameCache::instance().getSpriteFrame(std::string(name) + ".png");
}

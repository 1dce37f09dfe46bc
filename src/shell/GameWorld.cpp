/*
 * Tracks which game world is current and falls back to a process-wide one when none is registered.
 * Worlds form a chain through Registration, each remembering the one it displaced.
 */
#include "shell/GameWorld.h"

#include "foundation/FrameMgr.h"
#include "foundation/TimerMgr.h"
#include "pictures/DownloadMgr.h"
#include "pictures/LocalPackageData.h"
#include "pictures/RemotePackageData.h"
#include "plat/graph/Director.h"
#include "play/jigsaw/CMaskHelper.h"
#include "play/jigsaw/LayerStore.h"
#include "shell/AppDelegate.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "state/GData.h"
#include "state/GOptions.h"
#include "state/GPuzzlesData.h"
#include "state/GStorageData.h"

namespace {

CGameWorld* currentWorld = nullptr;

}  // namespace

CGameWorld::Registration::Registration(CGameWorld* world) : self(world), previous(currentWorld) {
    currentWorld = world;
}

CGameWorld::Registration::~Registration() {
    // A world that ends while a newer one is current leaves that one in place.
    if (currentWorld == self) currentWorld = previous;
}

CGameWorld::CGameWorld()
    : registration(this),
      catalogueUrl(TESSARION_CATALOGUE_URL),
      sceneFactories(CSceneMgr::DefaultSceneFactories()) {}

// The parts then end in reverse order, the world still current.
CGameWorld::~CGameWorld() { plat::Director::instance().end(); }

CGameWorld& CGameWorld::Current() {
    if (currentWorld) return *currentWorld;
    // Never ended: objects released during process exit still reach it.
    static CGameWorld* process = new CGameWorld();
    return *process;
}

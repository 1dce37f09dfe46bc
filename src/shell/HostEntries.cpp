/*
 * Lets a host drive the game through plain C calls: setup, frames, input, background changes and
 * download results. The entries share hostedWorld; setup entries create the game through world(),
 * while touch and background entries check the pointer and do nothing without a started app. The
 * first tessarion_renderer_init starts the app, and later ones only restore graphics. Environment
 * and catalogue address should be set before that, because starting scenes already reads both.
 */
#include "shell/HostEntries.h"

#include <memory>

#include "pictures/DownloadMgr.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/graph/View.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/TextureCache.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"
#include "plat/system/Runtime.h"
#include "shell/AppDelegate.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"
#include "shell/Server.h"
#include "state/GData.h"
#include "ui/WheelTarget.h"

namespace {

// The game the entries run: made by the first entry that needs it, ended by
// tessarion_end_game. A host that never ends it leaves it to the end of the process.
CGameWorld* hostedWorld = nullptr;

CGameWorld& world() {
    if (!hostedWorld) hostedWorld = new CGameWorld();
    return *hostedWorld;
}

// Brings up device, resource root, view and design size before the app runs, since run() is the
// first step here that may build scenes on them.
void startUp(CGameWorld& game, int width, int height) {
    if (!plat::RenderDevice::hasDevice()) {
        // Without a device the game still runs and accounts time; it only draws nothing.
        (void)plat::RenderDevice::createOffscreen(width, height);
    }
    // A resource root that is already set is kept; the build's own folder is only the default.
    if (plat::FileUtils::resourceRoot().empty()) {
        plat::FileUtils::setResourceRoot(TESSARION_RESOURCE_DIR);
    }
    plat::View& view = plat::Runtime::current().view();
    view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    CEnviroment* env = CEnviroment::Instance();
    env->SetScreenSize(width, height);
    // The design size is the base size times the whole-number scale, so a scale of 2 doubles both
    // sides whatever the frame size is.
    const int designWidth = kDesignWidth * env->GetScale();
    const int designHeight = kDesignHeight * env->GetScale();
    plat::Host::log("Brumo", "%d * %d", designWidth, designHeight);
    view.setDesignResolutionSize(static_cast<float>(designWidth), static_cast<float>(designHeight));
    plat::Director::instance().setView(&view);
    // Once app is set, touches and background calls get through, and another renderer init counts
    // as a recreated surface.
    game.app = std::make_unique<CAppDelegate>();
    game.app->run();
}

// Textures are reloaded before observers hear of it, so their OnGlRestoreChanged runs after the
// reload. The flag's value means nothing by itself; the flip is the signal.
void surfaceRecreated() {
    plat::TextureCache::instance().reloadAllTextures();
    CGData::Instance()->ToggleGlRestore();
}

// Touches before the game started, or after it ended, go nowhere.
bool toScene(float x, float y, plat::Point& out) {
    // On false, out is left as it was, so callers use the point only after true.
    if (!hostedWorld || !hostedWorld->app) return false;
    out = plat::Runtime::current().view().convertToScene(plat::Point(x, y));
    return true;
}

}  // namespace

extern "C" {

void tessarion_set_environment(const char* storageRoot, const char* packageName,
                               const char* userId) {
    world();
    // Init needs all three strings; if one is null the environment stays as it was, though the
    // game has been created.
    if (storageRoot && packageName && userId) {
        CEnviroment::Instance()->Init(storageRoot, packageName, userId);
    }
}

void tessarion_renderer_init(int width, int height) {
    CGameWorld& game = world();
    // With the app already running, width and height are ignored: the call reloads textures and
    // keeps the view's sizes.
    if (!game.app) {
        startUp(game, width, height);
    } else {
        surfaceRecreated();
    }
}

// Deleting null does nothing, so a second call is harmless. The next entry that calls world()
// begins a new game.
void tessarion_end_game(void) {
    delete hostedWorld;
    hostedWorld = nullptr;
}

int tessarion_first_play(void) {
    // -1 means no game exists, which differs from 0, a game that is not a first play. CSceneMgr's
    // constructor sets the flag to 1 when the save file did not load.
    if (!hostedWorld) return -1;
    return CGData::Instance()->firstPlay != 0 ? 1 : 0;
}

void tessarion_frame(void) { plat::Director::instance().mainLoop(); }

void tessarion_touch_began(int id, float x, float y) {
    plat::Point p;
    if (toScene(x, y, p)) plat::TouchDispatcher::instance().handleTouchBegan(id, p);
}

void tessarion_touch_moved(int id, float x, float y) {
    plat::Point p;
    if (toScene(x, y, p)) plat::TouchDispatcher::instance().handleTouchMoved(id, p);
}

void tessarion_touch_ended(int id, float x, float y) {
    plat::Point p;
    if (toScene(x, y, p)) plat::TouchDispatcher::instance().handleTouchEnded(id, p);
}

void tessarion_touch_cancelled(int id, float x, float y) {
    plat::Point p;
    if (toScene(x, y, p)) plat::TouchDispatcher::instance().handleTouchCancelled(id, p);
}

void tessarion_wheel(float x, float y, float steps) {
    plat::Point p;
    // The cast gives null both without a running scene and for a scene that is no CWheelTarget, so
    // the wheel is then ignored.
    auto* target = dynamic_cast<CWheelTarget*>(plat::Director::instance().getRunningScene());
    if (target && toScene(x, y, p)) target->OnWheel(p, steps);
}

int tessarion_key_down(int keyCode) {
    return plat::KeyDispatcher::instance().onKeyDown(keyCode) ? 1 : 0;
}

void tessarion_enter_background(void) {
    if (hostedWorld && hostedWorld->app) hostedWorld->app->applicationDidEnterBackground();
}

void tessarion_enter_foreground(void) {
    if (hostedWorld && hostedWorld->app) hostedWorld->app->applicationWillEnterForeground();
}

void tessarion_download_progress(const char* url, int progress) {
    if (url) CDownloadMgr::Instance()->OnProgress(url, progress);
}

void tessarion_download_complete(const char* url, int success) {
    if (url) CDownloadMgr::Instance()->OnComplete(url, success != 0);
}

void tessarion_set_catalogue_url(const char* baseUrl) {
    world();
    // CSceneMgr's constructor builds its first download from this address, so a later change does
    // not affect that request. Null keeps the present address.
    SetCatalogueUrl(baseUrl);
}

void tessarion_set_animations(int on) { world().animations = on != 0; }

// While this is set, CSceneMgr::Show puts a wait scene before every kind except the company splash
// and the main menu.
void tessarion_set_resources_pending(int pending) { world().resourcesPending = pending != 0; }

}  // extern "C"

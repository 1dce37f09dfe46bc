#include "shell/HostEntries.h"

#include <memory>

#include "pictures/DownloadMgr.h"
#include "plat/graph/Director.h"
#include "plat/graph/View.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/TextureCache.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"
#include "shell/AppDelegate.h"
#include "shell/Enviroment.h"
#include "shell/Server.h"
#include "state/GData.h"

namespace {

// Both live until the process ends, like the rest of the game's singletons.
plat::View* gView = nullptr;
CAppDelegate* gApp = nullptr;

void startUp(int width, int height) {
    if (!plat::RenderDevice::hasDevice()) {
        // Without a device the game still runs and accounts time; it only draws nothing.
        (void)plat::RenderDevice::createOffscreen(width, height);
    }
    if (plat::FileUtils::resourceRoot().empty()) {
        plat::FileUtils::setResourceRoot(TESSARION_RESOURCE_DIR);
    }
    gView = new plat::View();
    gView->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    CEnviroment* env = CEnviroment::Instance();
    env->SetScreenSize(width, height);
    const int designWidth = kDesignWidth * env->GetScale();
    const int designHeight = kDesignHeight * env->GetScale();
    plat::Host::log("Brumo", "%d * %d", designWidth, designHeight);
    gView->setDesignResolutionSize(static_cast<float>(designWidth),
                                   static_cast<float>(designHeight));
    plat::Director::instance().setView(gView);
    gApp = new CAppDelegate();
    gApp->run();
}

void surfaceRecreated() {
    plat::TextureCache::instance().reloadAllTextures();
    CGData::Instance()->ToggleGlRestore();
}

bool toScene(float x, float y, plat::Point& out) {
    if (!gView) return false;
    out = gView->convertToScene(plat::Point(x, y));
    return true;
}

}  // namespace

extern "C" {

void tessarion_set_environment(const char* storageRoot, const char* packageName,
                               const char* userId) {
    if (storageRoot && packageName && userId) {
        CEnviroment::Instance()->Init(storageRoot, packageName, userId);
    }
}

void tessarion_renderer_init(int width, int height) {
    if (!plat::Director::instance().getView()) {
        startUp(width, height);
    } else {
        surfaceRecreated();
    }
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

int tessarion_key_down(int keyCode) {
    return plat::KeyDispatcher::instance().onKeyDown(keyCode) ? 1 : 0;
}

void tessarion_enter_background(void) {
    if (gApp) gApp->applicationDidEnterBackground();
}

void tessarion_enter_foreground(void) {
    if (gApp) gApp->applicationWillEnterForeground();
}

void tessarion_download_progress(const char* url, int progress) {
    if (url) CDownloadMgr::Instance()->OnProgress(url, progress);
}

void tessarion_download_complete(const char* url, int success) {
    if (url) CDownloadMgr::Instance()->OnComplete(url, success != 0);
}

void tessarion_set_catalogue_url(const char* baseUrl) { SetCatalogueUrl(baseUrl); }

}  // extern "C"

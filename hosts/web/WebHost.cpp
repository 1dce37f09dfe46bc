#include "WebHost.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <SDL.h>

#include "CommandChannel.h"
#include "CoreDriver.h"
#include "HostPaths.h"
#include "PageBridge.h"
#include "PhotoDrop.h"
#include "StorageInstall.h"
#include "WindowView.h"
#include "plat/graph/Director.h"
#include "plat/graph/View.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/media/AudioPlayer.h"
#include "plat/media/HeldAudioBackend.h"
#include "plat/media/MixerAudioBackend.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/Host.h"
#include "plat/system/Runtime.h"

namespace web {

namespace {
// The splash and the first frame of the main menu.
constexpr unsigned kFirstScreens = 2;
}  // namespace

WebHost::WebHost(driver::StartOptions options)
    : options_(std::move(options)),
      runtime_(std::make_unique<plat::Runtime>()),
      mouse_([this](float x, float y, float& px, float& py) {
          driver::WindowToPixels(window_, renderer_, x, y, px, py);
      }) {}

WebHost::~WebHost() {
    plat::setAtomicWriteObserver(nullptr);
    photos_.reset();
    channel_.reset();
    core_.reset();
    runtime_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WebHost::start() { return openWindow() && startCore(); }

bool WebHost::openWindow() {
    // Fingers arrive as finger events only; the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tessarion-web: SDL: %s\n", SDL_GetError());
        return false;
    }
    // Resizable: the canvas then follows the size the page's style gives it.
    window_ =
        SDL_CreateWindow("Tessarion", 0, 0, options_.width, options_.height, SDL_WINDOW_RESIZABLE);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer_) {
        std::fprintf(stderr, "tessarion-web: canvas: %s\n", SDL_GetError());
        return false;
    }
    plat::RenderDevice::attach(renderer_);
    plat::Host::setMessageHandler([this](const std::string& text, const std::string& title) {
        // Commands by title; any other title shows as a message box through the hooks.
        if (channel_) (void)channel_->handle(text, title);
    });
    return true;
}

bool WebHost::startCore() {
    driver::HostSetup setup;
    setup.storageRoot = kStorageRoot;
    setup.writablePath = std::string(kStorageRoot) + "config/";
    setup.userId = [dir = setup.writablePath] { return hostkit::loadOrCreateUserId(dir); };
    plat::setAtomicWriteObserver([this](const std::string&) { storageDirty_ = true; });
    // Before the core starts: it may send commands while it starts.
    startCommandChannel(setup.storageRoot);
    // A tab closed while a package of photos was installed may have saved part of it; that
    // is finished or undone before the game reads its catalogue.
    pack::finishInterruptedInstalls(setup.storageRoot + "Brumo/" +
                                    driver::GameSettings().packageName + "/");
    // Opening the page's audio and decoding the sounds would cost the first screens about
    // as long as drawing them.
    auto held =
        std::make_unique<plat::HeldAudioBackend>(std::make_unique<plat::MixerAudioBackend>());
    heldSound_ = held.get();
    plat::AudioPlayer::instance().setBackend(std::move(held));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::string error;
    core_ = driver::startCore(options_, setup, w, h, error);
    if (!core_) std::fprintf(stderr, "tessarion-web: %s\n", error.c_str());
    if (core_) photos_ = std::make_unique<photos::PhotoDrop>(*core_, photos::PhotoDrop::kInPump);
    if (core_ && pageFetchesResourcesLater()) {
        core_->setResourcesPending(true);
        fetchResourcesLater_ = true;
    }
    // The first start wrote the user id and the storage folders.
    saveStorage();
    return core_ != nullptr;
}

void WebHost::startCommandChannel(const std::string& storageRoot) {
    hostkit::ChannelSettings settings;
    settings.storageRoot = storageRoot;
    const std::string& base = options_.catalogueUrl;
    settings.storeUrl = base + (!base.empty() && base.back() == '/' ? "" : "/") + "store.html";
    settings.analyticsLogPath = storageRoot + "analytics.jsonl";
    // The page holds every file in memory until it is copied to IndexedDB, and one large
    // file grows by copying: an archive (and so a package answer) is kept far smaller than
    // natively, still many times the largest package.
    settings.unpackLimits.maxTotalBytes = kArchiveBytes;
    hostkit::ChannelHooks hooks;
    hooks.exit = [this] { stopped_ = true; };
    hooks.photosAnswer = [this](const std::string& answer) {
        if (photos_) photos_->answer(answer);
    };
    // In the game's own box, as on the desktop: a browser's alert would stop the page.
    hooks.showMessage = [this](const std::string& text, const std::string& title) {
        if (core_) (void)core_->showMessage(title, text);
    };
    // The link opener hands over {"xdg-open", link}; the page opens the link instead.
    hooks.spawner = [](const std::vector<std::string>& argv) {
        return argv.size() == 2 && openLinkInPage(argv[1]);
    };
    channel_ = std::make_unique<hostkit::CommandChannel>(settings, hooks);
}

void WebHost::deliverDownloadReports() {
    channel_->pumpDownloads([this](const hostkit::DownloadEvent& e) {
        if (e.kind == hostkit::DownloadEvent::kProgress) {
            core_->downloadProgress(e.url, e.value);
        } else {
            // A finished download left files in storage; the core may write more now.
            storageDirty_ = true;
            core_->downloadComplete(e.url, e.value != 0);
        }
    });
}

void WebHost::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    if (!background) {
        core_->enterForeground();
        return;
    }
    mouse_.cancel(*core_);
    for (const auto& [key, finger] : fingers_) core_->touchCancelled(finger.id, finger.x, finger.y);
    fingers_.clear();
    core_->enterBackground();
    // The page may be closed while hidden: what the game wrote on the way must be saved.
    saveStorage();
}

void WebHost::handleFinger(const SDL_Event& e) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const float x = e.tfinger.x * w;
    const float y = e.tfinger.y * h;
    const long long finger = e.tfinger.fingerId;
    if (e.type == SDL_FINGERDOWN) {
        // The smallest id no other finger (nor the mouse) holds.
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [id](const auto& f) { return f.second.id == id; })) {
            ++id;
        }
        fingers_[finger] = {id, x, y};
        core_->touchBegan(id, x, y);
        return;
    }
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    it->second.x = x;
    it->second.y = y;
    if (e.type == SDL_FINGERMOTION) {
        core_->touchMoved(it->second.id, x, y);
    } else {
        core_->touchEnded(it->second.id, x, y);
        fingers_.erase(it);
    }
}

void WebHost::handle(const SDL_Event& e) {
    if (mouse_.handle(e, *core_)) return;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(e);
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                e.key.keysym.sym == SDLK_AC_BACK) {
                core_->keyDown(plat::kKeyBack);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN) setBackground(true);
            if (e.window.event == SDL_WINDOWEVENT_SHOWN) setBackground(false);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                driver::FitViewToRenderer(renderer_);
            break;
        default:
            break;
    }
}

void WebHost::saveStorage() {
    storageDirty_ = false;
    saveStorageToPage();
}

namespace {

// While the loop sleeps it still looks in this often: download and photo reports arrive
// without waking it.
constexpr double kLongestSleep = 0.1;

}  // namespace

void WebHost::tickOf(void* host) { static_cast<WebHost*>(host)->tick(); }

void WebHost::lookInOf(void* host) { static_cast<WebHost*>(host)->lookIn(); }

void WebHost::run() { emscripten_set_main_loop_arg(tickOf, this, 0, 1); }

void WebHost::tick() {
    turn();
    if (stopped_ || !atRest()) return;
    // No more animation frames asked for: the browser then makes no frames for the page.
    emscripten_cancel_main_loop();
    asleep_ = true;
    sleep();
}

void WebHost::lookIn() {
    sleepTimer_ = 0;
    turn();
    if (stopped_) return;
    if (atRest()) {
        sleep();
        return;
    }
    resume();
}

void WebHost::wake() {
    if (!asleep_ || stopped_) return;
    emscripten_clear_timeout(sleepTimer_);
    sleepTimer_ = 0;
    resume();
}

void WebHost::resume() {
    asleep_ = false;
    emscripten_set_main_loop_arg(tickOf, this, 0, 0);
}

// Nothing on screen moved in the last turn, and nothing will until a timer is due.
bool WebHost::atRest() const {
    const plat::Director& director = plat::Director::instance();
    // Photos are packed a step per turn; a hidden page gets no animation frames anyway.
    return !background_ && !photosTaken_ && !director.lastFrameDrawn() &&
           director.secondsUntilNextFrame() > 0;
}

void WebHost::sleep() {
    const double seconds =
        std::min(plat::Director::instance().secondsUntilNextFrame(), kLongestSleep);
    sleepTimer_ = emscripten_set_timeout(lookInOf, seconds * 1000, this);
}

void WebHost::turn() {
    if (stopped_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (stopped_) {
        saveStorage();
        emscripten_cancel_main_loop();
        tellPageGameExited();
        return;
    }
    if (background_) return;
    startWhatWaitedForFirstScreens();
    deliverDownloadReports();
    pumpPhotos();
    const double begin = emscripten_get_now();
    core_->frame();
    frameTimeTotal_ += emscripten_get_now() - begin;
    ++framesTimed_;
    if (storageDirty_) saveStorage();
}

// In the turn after they were drawn, since the browser shows a frame once its turn returns:
// opening the audio and unpacking the later resources would hold the main menu back.
void WebHost::startWhatWaitedForFirstScreens() {
    if (!heldSound_ || plat::RenderDevice::presentCount() < kFirstScreens) return;
    heldSound_->release();
    heldSound_ = nullptr;
    if (fetchResourcesLater_) fetchResourcesInPage();
}

void WebHost::resourcesArrived() {
    if (core_) core_->setResourcesPending(false);
    wake();
}

bool WebHost::photosBusy() const { return !photos_ || photos_->busy(); }

void WebHost::takePhotos() {
    if (photosBusy()) return;
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kPhotosRoot, error))
        paths.push_back(entry.path().string());
    photos_->begin();
    for (const std::string& path : paths) photos_->add(path);
    photos_->complete();
    photosTaken_ = true;
    // A drop with nothing to pack is over at once.
    pumpPhotos();
    wake();
}

void WebHost::pumpPhotos() {
    if (!photosTaken_) return;
    photos_->pump();
    if (photos_->busy()) return;
    // Over: the copies go, and the package (if one was installed) is saved with the storage.
    photosTaken_ = false;
    std::error_code ignored;
    std::filesystem::remove_all(kPhotosRoot, ignored);
    storageDirty_ = true;
}

double WebHost::takeFrameMilliseconds() {
    const double average = framesTimed_ > 0 ? frameTimeTotal_ / framesTimed_ : 0;
    frameTimeTotal_ = 0;
    framesTimed_ = 0;
    return average;
}

}  // namespace web

/*
 * Runs the game in an SDL window on one thread: run() opens the window, starts the core on its
 * renderer, then loops over events, worker reports and frames until quit_ is set. The order of
 * start matters, because the core is sized from the renderer, the command channel plugs into the
 * message handler made with the window, and photo drops need a running core. Callbacks given to
 * the other parts capture this object and read its members when called, so they see later changes
 * such as a replaced renderer. The destructor takes the parts down before the SDL objects they
 * use.
 */
#include "DesktopHost.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "CommandChannel.h"
#include "CoreDriver.h"
#include "HostMessages.h"
#include "HostPaths.h"
#include "PhotoDrop.h"
#include "SoundOutput.h"
#include "StorageInstall.h"
#include "WindowView.h"
#include "plat/graph/Director.h"
#include "plat/graph/View.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/media/AudioPlayer.h"
#include "plat/media/Image.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/Host.h"
#include "plat/system/Runtime.h"

namespace desktop {

// The mouse callback reads window_ and renderer_ at each call, so it can be built while both are
// null and still works after surfaceLost() replaces the renderer.
DesktopHost::DesktopHost(DesktopOptions options)
    : options_(std::move(options)),
      runtime_(std::make_unique<plat::Runtime>()),
      mouse_([this](float x, float y, float& px, float& py) {
          driver::WindowToPixels(window_, renderer_, x, y, px, py);
      }) {}

DesktopHost::~DesktopHost() {
    // Stops the download and packing workers before the core they report to goes away.
    channel_.reset();
    // PhotoDrop was built on *core_, so it has to go before the core does.
    photos_.reset();
    core_.reset();
    runtime_.reset();
    // Both may be null when openWindow() failed part way. The renderer belongs to the window and
    // goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

int DesktopHost::run() {
    // Settled before the core starts, so no sound is asked of a missing card.
    if (!hasSoundOutput(probeSound())) {
        plat::AudioPlayer::instance().setBackend(makeSilentBackend());
        std::fprintf(stderr, "tessarion-desktop: no sound card found, sound is off\n");
    }
    // The second call runs only if the first succeeds, since startCore() uses the renderer and
    // messages_. After a failure the destructor clears up what was made.
    if (!openWindow() || !startCore()) return 1;
    photos_ = std::make_unique<photos::PhotoDrop>(*core_, photos::PhotoDrop::kOnWorker);
    // Needs SDL's event queue, and photos_ in place, because handle() uses it without a check. The
    // loop takes these events before its first frame.
    pushDrops();
    loop();
    return shotFailed_ ? 1 : 0;
}

bool DesktopHost::openWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tessarion-desktop: SDL: %s\n", SDL_GetError());
        return false;
    }
    // Display bounds can be read only once SDL video is up, and the result must be in options_
    // before the window is made from it.
    fitToDisplay();
    window_ = SDL_CreateWindow("Tessarion", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_ || !makeRenderer()) {
        std::fprintf(stderr, "tessarion-desktop: window: %s\n", SDL_GetError());
        return false;
    }
    messages_ = std::make_unique<HostMessages>(window_, [this] { quit_ = true; });
    plat::Host::setMessageHandler([this](const std::string& text, const std::string& title) {
        messages_->handle(text, title);
    });
    return true;
}

bool DesktopHost::startCore() {
    const hostkit::HostPaths paths = hostkit::defaultHostPaths();
    driver::HostSetup setup;
    // Names are appended straight to this path below, so it has to end in a slash.
    setup.storageRoot =
        options_.storage.empty() ? paths.storageRoot : hostkit::asFolder(options_.storage);
    setup.writablePath = paths.configDir;
    // The folder name is copied into the callback, which stays valid after the local paths is
    // gone.
    setup.userId = [configDir = paths.configDir] { return hostkit::loadOrCreateUserId(configDir); };
    // Before the core starts: it may send commands while it starts.
    startCommandChannel(setup.storageRoot);
    // A package of photos whose install a kill interrupted is finished or undone before the
    // game reads its catalogue; the game's own folder is the core's rule for its storage.
    pack::finishInterruptedInstalls(setup.storageRoot + "Brumo/" +
                                    driver::GameSettings().packageName + "/");
    // The size is in pixels, not window units; on a high-density display the two differ.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::string error;
    core_ = driver::startCore(options_, setup, w, h, error);
    if (!core_) {
        std::fprintf(stderr, "tessarion-desktop: %s\n", error.c_str());
        return false;
    }
    messages_->setMessageShower([this](const std::string& title, const std::string& text) {
        return core_ && core_->showMessage(title, text);
    });
    return true;
}

// Links, downloads and analytics; exit and message boxes stay with HostMessages.
void DesktopHost::startCommandChannel(const std::string& storageRoot) {
    hostkit::ChannelSettings settings;
    settings.storageRoot = storageRoot;
    settings.storeUrl = options_.store;
    // A given store address wins. Otherwise "store.html" is joined to the catalogue address with
    // exactly one slash: both "host/pics" and "host/pics/" give "host/pics/store.html".
    if (settings.storeUrl.empty()) {
        const std::string base =
            options_.catalogueUrl.empty() ? TESSARION_CATALOGUE_URL : options_.catalogueUrl;
        settings.storeUrl = base + (!base.empty() && base.back() == '/' ? "" : "/") + "store.html";
    }
    settings.analyticsLogPath = storageRoot + "analytics.jsonl";
    hostkit::ChannelHooks hooks;
    hooks.exit = [this] { quit_ = true; };
    // photos_ is made only after the core has started, so an answer that comes earlier is dropped.
    hooks.photosAnswer = [this](const std::string& answer) {
        if (photos_) photos_->answer(answer);
    };
    channel_ = std::make_unique<hostkit::CommandChannel>(settings, hooks);
    // The handler receives title before text, while the channel takes text first; both are
    // strings, so the compiler would not notice a mix-up.
    messages_->setCommandHandler([this](const std::string& title, const std::string& text) {
        return channel_->handle(text, title);
    });
}

// Download reports reach the core on this thread, once a frame.
void DesktopHost::deliverDownloadReports() {
    // Called just before the frame, so that frame can already show the news. For a finished
    // download the value is a flag, where nonzero means success.
    channel_->pumpDownloads([this](const hostkit::DownloadEvent& e) {
        if (e.kind == hostkit::DownloadEvent::kProgress) {
            core_->downloadProgress(e.url, e.value);
        } else {
            core_->downloadComplete(e.url, e.value != 0);
        }
    });
}

// Keeps the asked-for shape but shrinks it to the display when it would not fit.
void DesktopHost::fitToDisplay() {
    if (options_.sizeGiven) return;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    // The tighter side decides, with a tenth of the display left free, and the cap of 1.0 prevents
    // enlarging. For 640x960 on a usable 1440x800, the height gives 720 / 960 = 0.75, so the
    // window becomes 480x720.
    const double fit =
        std::min(1.0, std::min(usable.w * 0.9 / options_.width, usable.h * 0.9 / options_.height));
    options_.width = static_cast<int>(options_.width * fit);
    options_.height = static_cast<int>(options_.height * fit);
}

bool DesktopHost::makeRenderer() {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Software drawing is the fallback when no accelerated renderer with vsync can be had; the
    // loop's own pacing then sets the speed.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    plat::RenderDevice::attach(renderer_);
    return true;
}

void DesktopHost::surfaceLost(bool deviceLost) {
    if (deviceLost) {
        // The renderer itself is gone: make a new one on the same window.
        plat::RenderDevice::reset();
        // SDL frees a renderer's textures along with it, so the platform's device is reset before
        // this call.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (!makeRenderer()) {
            std::fprintf(stderr, "tessarion-desktop: renderer lost: %s\n", SDL_GetError());
            quit_ = true;
            return;
        }
    } else {
        plat::RenderDevice::invalidateTextures();
    }
    // Both cases end here: the core is told of the new surface and its size, which may have
    // changed with the renderer.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    core_->surfaceRecreated(w, h);
}

void DesktopHost::setBackground(bool background) {
    // SDL can report one change twice, as minimised and as hidden; the core hears of it once.
    if (background == background_) return;
    background_ = background;
    if (background) {
        // The touch is cancelled before the core goes to the background, so a button held at that
        // moment does not stay pressed in the game.
        mouse_.cancel(*core_);
        core_->enterBackground();
    } else {
        core_->enterForeground();
    }
}

void DesktopHost::handle(const SDL_Event& e) {
    // The mouse gets each event first, and what it takes goes no further.
    if (mouse_.handle(e, *core_)) return;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            // Holding the key down counts as one press, so it does not step back through several
            // screens.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                e.key.keysym.sym == SDLK_AC_BACK) {
                core_->keyDown(plat::kKeyBack);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    setBackground(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    setBackground(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    driver::FitViewToRenderer(renderer_);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The system lost what the window showed: draw it again.
                    plat::RenderDevice::markChanged();
                    break;
                default:
                    break;
            }
            break;
        case SDL_DROPBEGIN:
            photos_->begin();
            break;
        case SDL_DROPFILE:
            // SDL hands over the path with the event, so it is freed here once add() has returned.
            // A null path is passed on as an empty string.
            photos_->add(e.drop.file ? e.drop.file : "");
            SDL_free(e.drop.file);
            break;
        case SDL_DROPCOMPLETE:
            photos_->complete();
            break;
        case SDL_RENDER_TARGETS_RESET:
            surfaceLost(false);
            break;
        case SDL_RENDER_DEVICE_RESET:
            surfaceLost(true);
            break;
        default:
            break;
    }
}

void DesktopHost::loop() {
    long frames = 0;
    // The counter value at which the next frame is due.
    Uint64 next = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!quit_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        if (quit_) break;
        if (background_) {
            // With a null event SDL leaves what arrived in the queue, for the poll at the top of
            // the loop. No frame is drawn and no report delivered until the window returns.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        deliverDownloadReports();
        photos_->pump();
        core_->frame();
        ++frames;
        // The count already includes this frame, so shotFrames of 0 or 1 both take the shot after
        // the first one.
        if (!options_.shotPath.empty() && frames >= options_.shotFrames) {
            writeShot();
            break;
        }
        const plat::Director& director = plat::Director::instance();
        const double idle = director.secondsUntilNextFrame();
        if (!director.lastFrameDrawn() && idle > 0) {
            waitForWork(idle);
            // The schedule restarts after the sleep; otherwise the time slept would count as
            // lateness.
            next = SDL_GetPerformanceCounter();
            continue;
        }
        // Pace to the interval the game asks for; vsync may already have waited.
        next += static_cast<Uint64>(director.getAnimationInterval() * ticksPerSecond);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) {
            // Ticks become whole milliseconds, rounded down: at 10,000,000 ticks a second, 166,000
            // ticks left give a delay of 16.
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / ticksPerSecond));
        } else {
            // A late frame moves the schedule to now, so a long stall is not followed by a burst
            // of frames catching up.
            next = now;
        }
    }
}

// Nothing on screen moves: sleep until an event, the next timer, or a short while at most so
// that download and photo reports (which arrive from other threads without an event) show.
void DesktopHost::waitForWork(double seconds) {
    constexpr double kLongestWait = 0.1;
    const double wait = std::min(seconds, kLongestWait);
    // Rounded to the nearest millisecond but at least 1, since a timeout of 0 would return at once
    // and make the loop spin. Thus 0.0004 s waits 1 ms, 0.0166 s waits 17, and 5 s waits 100.
    SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(wait * 1000 + 0.5)));
}

// Photos named on the command line go through the same events a drop onto the window makes.
void DesktopHost::pushDrops() {
    if (options_.drops.empty()) return;
    SDL_Event e{};
    e.type = SDL_DROPBEGIN;
    SDL_PushEvent(&e);
    for (const std::string& path : options_.drops) {
        e = SDL_Event{};
        e.type = SDL_DROPFILE;
        // Copied with SDL's allocator because handle() releases it with SDL_free, as it does for a
        // real drop.
        e.drop.file = SDL_strdup(path.c_str());
        SDL_PushEvent(&e);
    }
    e = SDL_Event{};
    e.type = SDL_DROPCOMPLETE;
    SDL_PushEvent(&e);
}

void DesktopHost::writeShot() {
    // The last frame may have drawn nothing new; what it shows is drawn again to be read.
    plat::Director::instance().drawFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Four bytes a pixel with no padding between rows, matching the pitch of w * 4 below; 640x960
    // takes 2,457,600 bytes.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
    plat::Image image;
    // The steps stop at the first that fails, and run() turns the flag into exit status 1.
    shotFailed_ =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) !=
            0 ||
        !image.initWithImageData(pixels.data(), pixels.size(), plat::Image::kRawData, w, h) ||
        !image.saveToPng(options_.shotPath);
    if (shotFailed_) {
        std::fprintf(stderr, "tessarion-desktop: cannot write %s\n", options_.shotPath.c_str());
    }
}

}  // namespace desktop

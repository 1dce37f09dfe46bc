// tessarion-desktop: the game (or the platform demo) in a resizable SDL window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "CommandChannel.h"
#include "CoreDriver.h"
#include "HostMessages.h"
#include "HostPaths.h"
#include "SizeOption.h"
#include "plat/graph/Director.h"
#include "plat/graph/View.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/media/Image.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"

namespace {

struct Options {
    int width = 640;
    int height = 960;
    bool sizeGiven = false;
    std::string storage;
    std::string catalogue;
    // The application's own store page (for "self" and "market://" links); empty: the
    // catalogue server's "store.html".
    std::string store;
    bool demo = false;
    // For checking the window without a person: write the window's pixels after so many
    // frames, then quit.
    std::string shotPath;
    long shotFrames = 0;
};

int usage() {
    std::fprintf(
        stderr,
        "usage: tessarion-desktop [--size WxH] [--storage DIR] [--catalogue URL] [--store URL]\n"
        "                         [--demo]\n"
        "                         [--shot PATH --frames N]\n");
    return 2;
}

class DesktopHost {
public:
    explicit DesktopHost(Options options) : options_(std::move(options)) {}
    ~DesktopHost() {
        // Stops the download worker before the core it reports to goes away.
        channel_.reset();
        core_.reset();
        plat::Host::setMessageHandler(nullptr);
        plat::RenderDevice::reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    int run() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "tessarion-desktop: SDL: %s\n", SDL_GetError());
            return 1;
        }
        fitToDisplay();
        window_ = SDL_CreateWindow("Tessarion", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_ || !makeRenderer()) {
            std::fprintf(stderr, "tessarion-desktop: window: %s\n", SDL_GetError());
            return 1;
        }
        messages_ = std::make_unique<desktop::HostMessages>(window_, [this] { quit_ = true; });
        plat::Host::setMessageHandler([this](const std::string& text, const std::string& title) {
            messages_->handle(text, title);
        });

        const hostkit::HostPaths paths = hostkit::defaultHostPaths();
        const std::string dataDir =
            options_.storage.empty() ? paths.storageRoot : hostkit::asFolder(options_.storage);
        const std::string configDir = paths.configDir;
        hostkit::makeFolders(dataDir);
        hostkit::makeFolders(configDir);
        startCommandChannel(dataDir);
        plat::FileUtils::setResourceRoot(TESSARION_RESOURCE_DIR);
        plat::FileUtils::setWritablePath(configDir);

        if (options_.demo) {
            core_ = driver::makeDemoDriver();
        } else {
            driver::GameSettings settings;
            settings.storageRoot = dataDir;
            settings.userId = hostkit::loadOrCreateUserId(configDir);
            settings.catalogueUrl = options_.catalogue;
            core_ = driver::makeGameDriver(settings);
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        std::string error;
        if (!core_->start(w, h, error)) {
            std::fprintf(stderr, "tessarion-desktop: %s\n", error.c_str());
            return 1;
        }
        loop();
        return shotFailed_ ? 1 : 0;
    }

private:
    // Links, downloads and analytics; exit and message boxes stay with HostMessages.
    void startCommandChannel(const std::string& storageRoot) {
        hostkit::ChannelSettings settings;
        settings.storageRoot = storageRoot;
        settings.storeUrl = options_.store;
        if (settings.storeUrl.empty()) {
            const std::string base =
                options_.catalogue.empty() ? TESSARION_CATALOGUE_URL : options_.catalogue;
            settings.storeUrl =
                base + (!base.empty() && base.back() == '/' ? "" : "/") + "store.html";
        }
        settings.analyticsLogPath = storageRoot + "analytics.jsonl";
        hostkit::ChannelHooks hooks;
        hooks.exit = [this] { quit_ = true; };
        channel_ = std::make_unique<hostkit::CommandChannel>(settings, hooks);
        messages_->setCommandHandler([this](const std::string& title, const std::string& text) {
            return channel_->handle(text, title);
        });
    }

    // Download reports reach the core on this thread, once a frame.
    void deliverDownloadReports() {
        channel_->pumpDownloads([this](const hostkit::DownloadEvent& e) {
            if (e.kind == hostkit::DownloadEvent::kProgress) {
                core_->downloadProgress(e.url, e.value);
            } else {
                core_->downloadComplete(e.url, e.value != 0);
            }
        });
    }

    // Keeps the asked-for shape but shrinks it to the display when it would not fit.
    void fitToDisplay() {
        if (options_.sizeGiven) return;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
        const double fit = std::min(
            1.0, std::min(usable.w * 0.9 / options_.width, usable.h * 0.9 / options_.height));
        options_.width = static_cast<int>(options_.width * fit);
        options_.height = static_cast<int>(options_.height * fit);
    }

    bool makeRenderer() {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return false;
        plat::RenderDevice::attach(renderer_);
        return true;
    }

    // Window points to drawable pixels (they differ on high-density displays).
    void toPixels(int x, int y, float& px, float& py) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &dw, &dh);
        px = static_cast<float>(x) * dw / std::max(ww, 1);
        py = static_cast<float>(y) * dh / std::max(wh, 1);
    }

    void resized() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (plat::View* view = plat::Director::instance().getView()) {
            view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
        }
    }

    void surfaceLost(bool deviceLost) {
        if (deviceLost) {
            // The renderer itself is gone: make a new one on the same window.
            plat::RenderDevice::reset();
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
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        core_->surfaceRecreated(w, h);
    }

    void setBackground(bool background) {
        if (background == background_) return;
        background_ = background;
        if (background) {
            if (mouseDown_) {
                float x = 0, y = 0;
                toPixels(lastMouseX_, lastMouseY_, x, y);
                core_->touchCancelled(0, x, y);
                mouseDown_ = false;
            }
            core_->enterBackground();
        } else {
            core_->enterForeground();
        }
    }

    void handle(const SDL_Event& e) {
        float x = 0, y = 0;
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
                mouseDown_ = true;
                lastMouseX_ = e.button.x, lastMouseY_ = e.button.y;
                toPixels(e.button.x, e.button.y, x, y);
                core_->touchBegan(0, x, y);
                break;
            case SDL_MOUSEMOTION:
                if (!mouseDown_) break;
                lastMouseX_ = e.motion.x, lastMouseY_ = e.motion.y;
                toPixels(e.motion.x, e.motion.y, x, y);
                core_->touchMoved(0, x, y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                toPixels(e.button.x, e.button.y, x, y);
                core_->touchEnded(0, x, y);
                break;
            case SDL_KEYDOWN:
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
                        resized();
                        break;
                    default:
                        break;
                }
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

    void loop() {
        long frames = 0;
        Uint64 next = SDL_GetPerformanceCounter();
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        while (!quit_) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e);
            if (quit_) break;
            if (background_) {
                SDL_WaitEventTimeout(nullptr, 100);
                continue;
            }
            deliverDownloadReports();
            core_->frame();
            ++frames;
            if (!options_.shotPath.empty() && frames >= options_.shotFrames) {
                writeShot();
                break;
            }
            // Pace to the interval the game asks for; vsync may already have waited.
            const double interval = plat::Director::instance().getAnimationInterval();
            next += static_cast<Uint64>(interval * ticksPerSecond);
            const Uint64 now = SDL_GetPerformanceCounter();
            if (next > now) {
                SDL_Delay(static_cast<Uint32>((next - now) * 1000 / ticksPerSecond));
            } else {
                next = now;
            }
        }
    }

    void writeShot() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
        plat::Image image;
        shotFailed_ =
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                 w * 4) != 0 ||
            !image.initWithImageData(pixels.data(), pixels.size(), plat::Image::kRawData, w, h) ||
            !image.saveToPng(options_.shotPath);
        if (shotFailed_)
            std::fprintf(stderr, "tessarion-desktop: cannot write %s\n", options_.shotPath.c_str());
    }

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<driver::CoreDriver> core_;
    std::unique_ptr<desktop::HostMessages> messages_;
    std::unique_ptr<hostkit::CommandChannel> channel_;
    bool quit_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    bool shotFailed_ = false;
    int lastMouseX_ = 0, lastMouseY_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--size" && hasValue) {
            if (!driver::parseSize(argv[++i], options.width, options.height)) return usage();
            options.sizeGiven = true;
        } else if (arg == "--storage" && hasValue) {
            options.storage = argv[++i];
        } else if (arg == "--catalogue" && hasValue) {
            options.catalogue = argv[++i];
        } else if (arg == "--store" && hasValue) {
            options.store = argv[++i];
        } else if (arg == "--shot" && hasValue) {
            options.shotPath = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            options.shotFrames = std::strtol(argv[++i], nullptr, 10);
        } else {
            return usage();
        }
    }
    return DesktopHost(options).run();
}

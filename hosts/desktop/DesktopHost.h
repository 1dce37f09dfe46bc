#pragma once

#include <memory>

#include "DesktopOptions.h"
#include "MouseTouch.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace driver {
class CoreDriver;
}
namespace plat {
class Runtime;
}
namespace hostkit {
class CommandChannel;
}

namespace photos {
class PhotoDrop;
}

namespace desktop {

class HostMessages;

// The game (or the platform demo) in a resizable SDL window: the mouse as one touch,
// Esc/Backspace as the back key, minimised as background. One per process; it owns SDL
// from run() until it is destroyed.
class DesktopHost {
public:
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window, starts the core and runs until the window closes or the core asks
    // to exit. The process exit status: 0, or 1 when anything failed.
    int run();

private:
    bool openWindow();
    bool startCore();
    void startCommandChannel(const std::string& storageRoot);
    void deliverDownloadReports();
    void fitToDisplay();
    bool makeRenderer();
    void surfaceLost(bool deviceLost);
    void setBackground(bool background);
    void handle(const SDL_Event& e);
    void loop();
    void waitForWork(double seconds);
    void writeShot();
    void pushDrops();

    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Made before the window, ended before SDL: the platform, then the game within it.
    std::unique_ptr<plat::Runtime> runtime_;
    std::unique_ptr<driver::CoreDriver> core_;
    std::unique_ptr<HostMessages> messages_;
    std::unique_ptr<hostkit::CommandChannel> channel_;
    std::unique_ptr<photos::PhotoDrop> photos_;
    bool quit_ = false;
    bool background_ = false;
    bool shotFailed_ = false;
    driver::MouseTouch mouse_;
};

}  // namespace desktop

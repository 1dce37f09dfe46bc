#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "MouseTouch.h"
#include "StartUp.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace driver {
class CoreDriver;
}
namespace plat {
class HeldAudioBackend;
class Runtime;
}  // namespace plat
namespace hostkit {
class CommandChannel;
}
namespace photos {
class PhotoDrop;
}

namespace web {

// The game in a browser page: an SDL window on the page's canvas, the mouse and fingers as
// touches, Esc/Backspace as the back key, a hidden page as background. Storage lives in the
// page's IndexedDB (mounted at kStorageRoot by the page before start) and is copied back
// after every write. One per page; frames come from the browser's animation callback.
class WebHost {
public:
    static constexpr const char* kStorageRoot = "/storage/";
    // What one downloaded archive may unpack to, and so the largest package answer.
    static constexpr std::uint64_t kArchiveBytes = 32u << 20;
    // The page copies the photos the player chose here, outside the saved storage; the
    // folder is emptied once they are packed.
    static constexpr const char* kPhotosRoot = "/photos/";

    explicit WebHost(driver::StartOptions options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Opens the window and starts the core; false, with the reason printed, when it failed.
    [[nodiscard]] bool start();
    // Hands the host to the browser's loop, which runs a turn on each animation frame; does
    // not return. While nothing moves the loop sleeps and only looks in now and then.
    void run();
    // The sleeping loop runs again from the next animation frame (input, a call from the page).
    void wake();

    // The average time of the core's frame (update and draw) over the frames since the
    // last call, in milliseconds; 0 when none ran.
    double takeFrameMilliseconds();

    // The photos and folders of them the page copied into kPhotosRoot become a picture
    // package, as a drop onto a window does; ignored while the last ones are in work.
    bool photosBusy() const;
    void takePhotos();

    // The resources the page fetches once the first screens are drawn are in place.
    void resourcesArrived();

private:
    bool openWindow();
    bool startCore();
    void startCommandChannel(const std::string& storageRoot);
    void deliverDownloadReports();
    void setBackground(bool background);
    void handleFinger(const SDL_Event& e);
    void handle(const SDL_Event& e);
    void saveStorage();
    void pumpPhotos();
    void startWhatWaitedForFirstScreens();
    static void tickOf(void* host);
    static void lookInOf(void* host);
    // A turn on an animation frame; the loop sleeps after it when nothing moves.
    void tick();
    // A turn while the loop sleeps, which wakes it once something moves.
    void lookIn();
    // The waiting events, download reports and a frame.
    void turn();
    bool atRest() const;
    void sleep();
    // The loop runs on animation frames again.
    void resume();

    driver::StartOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Made before the window, ended before SDL: the platform, then the game within it.
    std::unique_ptr<plat::Runtime> runtime_;
    std::unique_ptr<driver::CoreDriver> core_;
    std::unique_ptr<hostkit::CommandChannel> channel_;
    std::unique_ptr<photos::PhotoDrop> photos_;
    // The page's photos are in kPhotosRoot until their drop is over.
    bool photosTaken_ = false;
    bool stopped_ = false;
    bool background_ = false;
    // The loop is off while nothing moves; the timer looks in until something does.
    bool asleep_ = false;
    long sleepTimer_ = 0;
    driver::MouseTouch mouse_;
    // A finger on the canvas: the small touch id the core knows it by (the mouse is touch 0)
    // and where it was last, in canvas pixels.
    struct Finger {
        int id;
        float x, y;
    };
    std::map<long long, Finger> fingers_;
    // The page is to fetch the rest of the resources once the splash and the main menu are
    // drawn, when sound starts too.
    bool fetchResourcesLater_ = false;
    // Owned by the runtime's audio player; null once released.
    plat::HeldAudioBackend* heldSound_ = nullptr;
    bool storageDirty_ = false;
    double frameTimeTotal_ = 0;
    int framesTimed_ = 0;
};

}  // namespace web

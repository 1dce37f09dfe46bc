/*
 * Runs the demo scene behind the CoreDriver interface. start writes the pictures into a fresh
 * temporary folder, sizes the view, builds the scene and gives it to the Director, whose main loop
 * then does the work of each frame. Touches pass through the view to become scene coordinates
 * before they reach the dispatcher, while keys go on unchanged.
 */
#include <cstdio>
#include <cstdlib>

#include "CoreDriver.h"
#include "DemoScene.h"
#include "plat/graph/Director.h"
#include "plat/graph/View.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/media/AudioPlayer.h"
#include "plat/render/TextureCache.h"
#include "plat/system/Runtime.h"
#include "shell/DesignSize.h"

namespace driver {

namespace {

// Runs DemoScene with the same screen classes as the game: scale 2 on surfaces wider
// than 320 and at least 320 high.
class DemoDriver : public CoreDriver {
public:
    // The scene, frames and textures end with the host's runtime; only the pictures written
    // for them go here.
    ~DemoDriver() override {
        // Empty when start never made a folder. The files go first because a folder can be removed
        // only when empty, so this list must name everything writeDemoArt creates.
        if (!folder_.empty()) {
            for (const char* name :
                 {"demo_atlas.png", "demo_atlas.plist", "demo_digits.png", "demo_click.wav"}) {
                std::remove((folder_ + name).c_str());
            }
            std::remove(folder_.c_str());
        }
    }

    bool start(int width, int height, std::string& error) override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tessarion-demo-XXXXXX";
        if (!mkdtemp(pattern)) {
            error = "cannot make a folder for the demo pictures";
            return false;
        }
        // Stored before anything is written, so the destructor also clears up after a start that
        // fails further on.
        folder_ = std::string(pattern) + "/";
        // A 320 x 480 surface gives 1, because the width must exceed 320; 640 x 960 gives 2.
        const int scale = width > 320 && height >= 320 ? 2 : 1;
        if (!writeDemoArt(scale, folder_)) {
            error = "cannot write the demo pictures into " + folder_;
            return false;
        }
        view_.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        // The design size grows with the pictures, so one picture pixel stays one scene unit at
        // either scale.
        view_.setDesignResolutionSize(float(kDesignWidth * scale), float(kDesignHeight * scale));
        plat::Director& director = plat::Director::instance();
        director.setView(&view_);
        director.setAnimationInterval(1.0 / 60);
        DemoScene* scene = DemoScene::create(scale, folder_);
        if (!scene) {
            error = "cannot build the demo scene from " + folder_;
            return false;
        }
        // The scene comes back autoreleased, so it is handed over at once, before this driver runs
        // a frame.
        director.runWithScene(scene);
        return true;
    }

    void frame() override { plat::Director::instance().mainLoop(); }

    void touchBegan(int id, float x, float y) override {
        plat::TouchDispatcher::instance().handleTouchBegan(id, toScene(x, y));
    }
    void touchMoved(int id, float x, float y) override {
        plat::TouchDispatcher::instance().handleTouchMoved(id, toScene(x, y));
    }
    void touchEnded(int id, float x, float y) override {
        plat::TouchDispatcher::instance().handleTouchEnded(id, toScene(x, y));
    }
    void touchCancelled(int id, float x, float y) override {
        plat::TouchDispatcher::instance().handleTouchCancelled(id, toScene(x, y));
    }
    bool keyDown(int key) override { return plat::KeyDispatcher::instance().onKeyDown(key); }

    void enterBackground() override {
        plat::AudioPlayer::instance().pauseBackgroundMusic();
        plat::Director::instance().pause();
    }
    void enterForeground() override {
        plat::AudioPlayer::instance().resumeBackgroundMusic();
        plat::Director::instance().resume();
    }
    // Only the frame size follows the new surface. The scale, and with it the design size and the
    // pictures, stays as start chose it.
    void surfaceRecreated(int width, int height) override {
        view_.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        plat::TextureCache::instance().reloadAllTextures();
    }

private:
    plat::Point toScene(float x, float y) const { return view_.convertToScene(plat::Point(x, y)); }

    // Bound when the driver is constructed, so the runtime must already be current by then and
    // must outlive the driver.
    plat::View& view_ = plat::Runtime::current().view();
    std::string folder_;
};

}  // namespace

std::unique_ptr<CoreDriver> makeDemoDriver() { return std::make_unique<DemoDriver>(); }

}  // namespace driver

#pragma once

#include <memory>
#include <string>

namespace driver {

// What a host does with the core, whichever core it runs: the game through its C entry
// points, or the platform demo. Coordinates are view pixels, origin top left. Every
// call happens on the rendering thread, on the host's plat::Runtime, made before the
// driver and ended after it; a renderer must be installed in plat::RenderDevice before
// start.
class CoreDriver {
public:
    virtual ~CoreDriver() = default;

    // First renderer initialisation with the surface size.
    [[nodiscard]] virtual bool start(int width, int height, std::string& error) = 0;
    // One frame; time comes from plat::Clock.
    virtual void frame() = 0;
    virtual void touchBegan(int id, float x, float y) = 0;
    virtual void touchMoved(int id, float x, float y) = 0;
    virtual void touchEnded(int id, float x, float y) = 0;
    virtual void touchCancelled(int id, float x, float y) = 0;
    // The mouse wheel over (x, y), steps notches away from the player.
    virtual void wheel(float /*x*/, float /*y*/, float /*steps*/) {}
    // True when the key was consumed; 4 is back.
    virtual bool keyDown(int key) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // The surface (and with it every SDL texture) was recreated.
    virtual void surfaceRecreated(int width, int height) = 0;
    // Download reports of the host, handed over on the rendering thread.
    virtual void downloadProgress(const std::string& /*url*/, int /*progress*/) {}
    virtual void downloadComplete(const std::string& /*url*/, bool /*success*/) {}
    // A picture package of the player's photos in the making (see HostEntries.h); a core
    // without packages (the demo) ignores them and has no storage for them.
    virtual void photosProgress(const std::string& /*name*/, int /*done*/, int /*total*/,
                                const std::string& /*file*/) {}
    virtual void photosAskReplace(const std::string& /*name*/) {}
    virtual void photosFinished(const std::string* /*record*/, const std::string& /*title*/,
                                const std::string& /*detail*/) {}
    // Shows a message of the core for the player in the game's own panel; false when this core
    // has none (the demo), so the host shows it its own way.
    virtual bool showMessage(const std::string& /*title*/, const std::string& /*text*/) {
        return false;
    }
    // The host still fetches resources that the splash and the main menu do without; a core
    // whose scenes need none of them (the demo) ignores it.
    virtual void setResourcesPending(bool /*pending*/) {}
    // The game's scale (1 or 2) and its own storage folder ("" for none).
    virtual int pictureScale() const { return 1; }
    virtual std::string selfStorageDir() const { return ""; }
    // The game's first-start flag; false when this core keeps no such state (the demo).
    [[nodiscard]] virtual bool readFirstPlay(bool& /*firstPlay*/) const { return false; }
};

// Where the game keeps its files and who the player is.
struct GameSettings {
    std::string storageRoot;  // ends in "/"
    std::string packageName = "com.tessarion.jigsaw";
    std::string userId;
    std::string catalogueUrl;  // empty: the build setting
    bool animations = true;
};

// The game core through src/include/shell/HostEntries.h. One at a time: each starts a game of its
// own on the host's plat::Runtime and ends it when destroyed.
std::unique_ptr<CoreDriver> makeGameDriver(const GameSettings& settings);

// The platform demo: a scene made only of pictures it draws itself.
std::unique_ptr<CoreDriver> makeDemoDriver();

}  // namespace driver

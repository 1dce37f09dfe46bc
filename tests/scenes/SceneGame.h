#pragma once

// One game played through the headless host, as a player's fingers and keys would. Each
// game has a platform and a game world of its own, so tests may follow one another in a
// process; what a test changes in the game (a stand-in scene) is changed once it started.

#include <functional>
#include <string>
#include <vector>

#include "HeadlessHost.h"
#include "TempDir.h"
#include "plat/core/Geometry.h"
#include "state/PlayMode.h"

namespace scenetest {

// Button centres in design units.
inline const plat::Point kPlay(160, 170), kOptions(60, 40), kMore(240, 36), kAd(160, 456);
inline const plat::Point kClose(305, 465);
// The first button of each mode on the mode selection, by mode number.
inline const plat::Point kModeButtons[kPlayModes] = {
    {150, 390}, {170, 285}, {140, 200}, {170, 100}};

struct Game {
    TempDir storage;
    headless::HeadlessHost host;
    std::size_t seen = 0;  // host messages already looked at

    // prepare runs before the start, in a game world of its own, with the storage root, to
    // leave files for the game.
    explicit Game(const std::function<void(const std::string& root)>& prepare = {}, int width = 320,
                  int height = 480);

    std::string scene() const { return host.runningSceneName(); }
    // Host messages since the last call, "title|text".
    std::vector<std::string> sent();
    // The analytics pages among them.
    std::vector<std::string> pages();
    // Audio events that begin with `kind` and name `file`.
    int count(const std::string& kind, const std::string& file = "") const;
    void wait(double seconds) { host.stepFrames(static_cast<int>(seconds * 60 + 0.5)); }
    std::string optionsFile() const { return storage.path() + "private/options.dat"; }
    // A point of an atlas picture centred on the screen (a dialog), in design units.
    plat::Point dialogPoint(const char* frameName, float x, float y) const;
    // From the main menu through the mode selection to the level settings of mode, shown whole.
    void openLevels(PlayMode mode);
};

}  // namespace scenetest

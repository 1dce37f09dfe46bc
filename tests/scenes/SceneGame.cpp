/*
 * Runs one game through the headless host and turns what the host records into values a test can
 * compare. The constructor starts the host on storage of its own and returns once the main menu is
 * fully shown. Host messages are read through one shared position: sent() moves it on and pages()
 * reads through sent(), so either call uses up what the other would have returned. Audio events
 * have no such position and are counted from the start each time.
 */
#include "SceneGame.h"

#include <gtest/gtest.h>

#include "plat/graph/FrameCache.h"
#include "plat/graph/SpriteFrame.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"

namespace scenetest {

namespace {

headless::Options OptionsFor(const std::string& storage, int width, int height) {
    headless::Options o;
    o.storage = storage;
    o.downloads = false;
    o.width = width;
    o.height = height;
    return o;
}

}  // namespace

Game::Game(const std::function<void(const std::string& root)>& prepare, int width, int height)
    : host(OptionsFor(storage.path(), width, height)) {
    if (prepare) {
        // In a game of its own, as an earlier launch would have left the files.
        CGameWorld earlier;
        // The temporary world ends with this block, before the host starts the game proper.
        prepare(storage.path());
    }
    std::string error;
    EXPECT_TRUE(host.start(error)) << error;
    host.stepFrames(2);
    // The main menu shown whole, as a player first sees it.
    host.waitForSceneChange();
}

std::vector<std::string> Game::sent() {
    std::vector<std::string> out;
    for (; seen < host.messages().size(); ++seen) {
        const headless::HostMessage& m = host.messages()[seen];
        out.push_back(m.title + "|" + m.text);
    }
    return out;
}

std::vector<std::string> Game::pages() {
    std::vector<std::string> out;
    for (const std::string& m : sent()) {
        // 17 is the length of the prefix with its bar, so the page name alone is kept. Other
        // messages are dropped for good.
        if (m.rfind("@analytics_page@|", 0) == 0) out.push_back(m.substr(17));
    }
    return out;
}

int Game::count(const std::string& kind, const std::string& file) const {
    int n = 0;
    for (const std::string& e : host.audioEvents()) {
        if (e.rfind(kind, 0) == 0 && e.find(file) != std::string::npos) ++n;
    }
    return n;
}

plat::Point Game::dialogPoint(const char* frameName, float x, float y) const {
    const plat::SpriteFrame* frame = plat::FrameCache::instance().getSpriteFrame(frameName);
    // An unknown picture gives a point off the screen, so a tap on it hits nothing.
    if (!frame) return plat::Point(-1, -1);
    const float scale = static_cast<float>(CEnviroment::Instance()->GetScale());
    const plat::Size size = frame->getOriginalSize();
    // (x, y) counts from the picture's lower left corner, in design units. A 300 x 200 picture at
    // scale 1 has its (130, 40) at (160 + 130 - 150, 240 + 40 - 100) = (140, 180).
    return plat::Point(160 + x - size.width / scale / 2, 240 + y - size.height / scale / 2);
}

void Game::openLevels(PlayMode mode) {
    host.tap(kPlay);
    host.stepFrames(1);
    // The mode number picks the button, so the order of kModeButtons has to follow ModeNumber().
    host.tap(kModeButtons[ModeNumber(mode)]);
    host.stepFrames(1);
    host.waitForSceneChange();
}

}  // namespace scenetest

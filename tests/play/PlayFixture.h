#pragma once

#include <string>
#include <vector>

#include "SceneProbe.h"
#include "UiFixture.h"
#include "plat/core/Geometry.h"
#include "plat/graph/Director.h"
#include "play/SaveData.h"

namespace playtest {

// The UI world at scale 1 plus what a play scene reads: a fresh storage folder with the
// built-in package's save folder, the player "player-1", and a game chosen in CGData.
class PlayTest : public uitest::UiTest {
protected:
    static constexpr const char* kUser = "player-1";

    void SetUp() override;

    // Chooses the game the next play scene is built for, in the built-in package.
    static void Choose(int mode, int pieces, int picture, int extra = 0);
    // Makes scene (created with new) the running scene and runs one frame.
    template <class S>
    S* Start(S* scene) {
        plat::Director::instance().runWithScene(scene);
        scene->release();
        plat::Director::instance().mainLoop(0);
        return scene;
    }
    // A finger down at from, moved in steps to to, and lifted there (scene points).
    static void Drag(const plat::Point& from, const plat::Point& to, int steps = 4, int id = 1);
    // Where the save file of the chosen game lives.
    static std::string SaveDir();
    // The header a scene builds for the chosen game.
    static SaveDataHead ChosenHeader();
    // A save file for header and body, sealed under userId.
    static std::vector<unsigned char> SealedSave(const SaveDataHead& header,
                                                 const std::vector<std::int32_t>& ids,
                                                 const std::string& userId = kUser);
    // Effects whose event names file.
    int Effects(const std::string& file) const;
};

}  // namespace playtest

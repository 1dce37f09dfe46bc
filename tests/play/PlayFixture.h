#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CellValues.h"
#include "ImageFixtures.h"
#include "SceneProbe.h"
#include "TempDir.h"
#include "UiFixture.h"
#include "plat/core/Geometry.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"
#include "play/SaveData.h"
#include "ui/Tween.h"

namespace playtest {

// The UI world at scale 1 plus what a play scene reads: a fresh storage folder with the
// built-in package's save folder, the player "player-1", and a game chosen in CGData.
class PlayTest : public uitest::UiTest {
protected:
    static constexpr const char* kUser = "player-1";

    void SetUp() override;

    // Chooses the game the next play scene is built for, in the built-in package.
    static void Choose(PlayMode mode, int pieces, int picture, int extra = 0);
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
    // The values and seconds stored in the save file at path for a 4 x 4 game of this player;
    // false when it does not open or has another size.
    static bool ReadSaveAt(const std::string& path, std::vector<int>& values, int& seconds);
    // Effects whose event names file.
    int Effects(const std::string& file) const;
};

// A mode's play scene (Scene, mode kMode) at 4 x 4 on picture 3, built on a seeded shuffle.
// The tiles' motion is off, so every tile stands where a move put it at once; the motion
// itself is tested on its own.
template <class Scene, PlayMode kMode>
class SceneTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        Choose(kMode, 4, 3);
        Tween::SetEnabled(false);
    }
    Scene* Make(long seed = 7) {
        srand48(seed);
        return Start(new Scene(&log));
    }
    // Where cell k's tile stands, in scene points.
    static plat::Point CentreOf(const Scene& scene, int cell) {
        const plat::Sprite* sprite = scene.GetPieceMgr().GetCell(cell)->sprite;
        return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
    }
};

// A picture file of side x side pixels and a frame sprite of frameSide points to put the
// tiles of a mode's board (Mgr) on.
template <class Mgr>
struct Board {
    TempDir dir;
    std::string picture;
    plat::RefPtr<plat::Sprite> frame;

    Board(int side, int frameSide) {
        picture = dir.write("picture.jpg", fixtures::makeJpeg(side, side, [](int x, int y) {
                                return fixtures::Rgb{static_cast<unsigned char>(x),
                                                     static_cast<unsigned char>(y), 90};
                            }));
        std::vector<unsigned char> grey(std::size_t(frameSide) * frameSide * 4, 128);
        plat::Texture* texture = plat::Texture::create();
        EXPECT_TRUE(texture->initWithData(grey.data(), 4, frameSide, frameSide));
        frame.reset(plat::Sprite::createWithTexture(texture));
    }
    std::unique_ptr<Mgr> Make(int side, int n) {
        return std::make_unique<Mgr>(frame.get(), 0, picture, side, side, n, n);
    }
};

}  // namespace playtest

/*
 * Checks that the game's singletons belong to a CGameWorld and end with it. Instance() answers
 * from the world made last, so a nested world hides the outer one until its scope closes. The
 * second test destroys a world while its scene is on screen and expects the scene's exit to run
 * before the state it reads is gone.
 */
#include "shell/GameWorld.h"

#include <gtest/gtest.h>

#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/system/Runtime.h"
#include "shell/Enviroment.h"
#include "state/GData.h"

namespace {

// Reads the game's state when it leaves the screen, as the play scenes do, and notes whether
// it found the state it started with.
class ReadingScene : public plat::Scene {
public:
    explicit ReadingScene(bool& sameState) : sameState_(sameState), data_(CGData::Instance()) {}
    void onExit() override {
        plat::Scene::onExit();
        // The pointers are compared first, so data_ is not dereferenced if Instance() has
        // meanwhile produced a different object.
        sameState_ = CGData::Instance() == data_ && data_->mode == PlayMode::TileSwap;
    }

private:
    bool& sameState_;
    const CGData* data_;
};

TEST(GameWorld, PartsBelongToTheCurrentWorldAndEndWithIt) {
    plat::Runtime platform;
    CGameWorld first;
    CGData* data = CGData::Instance();
    EXPECT_EQ(CGData::Instance(), data) << "made once, on first use";
    data->SetMode(PlayMode::Sliding);
    // Wide enough to set the extra-large flag, which the second world must not inherit.
    CEnviroment::Instance()->SetScreenSize(1280, 1920);
    {
        CGameWorld second;
        EXPECT_EQ(CGData::Instance()->mode, PlayMode::Jigsaw) << "a new world starts afresh";
        EXPECT_FALSE(CEnviroment::Instance()->IsXLargeScreen());
        CGData::Instance()->SetMode(PlayMode::Rotation);
    }
    EXPECT_EQ(CGData::Instance(), data) << "the first world is current again";
    EXPECT_EQ(data->mode, PlayMode::Sliding);
    EXPECT_TRUE(CEnviroment::Instance()->IsXLargeScreen());
}

TEST(GameWorld, ItsEndEndsTheRunningSceneWhileThePartsItReadsAreAlive) {
    plat::Runtime platform;
    // Starts false, so the test also fails if onExit never runs.
    bool sameState = false;
    {
        CGameWorld world;
        CGData::Instance()->SetMode(PlayMode::TileSwap);
        auto* scene = new ReadingScene(sameState);
        plat::Director::instance().runWithScene(scene);
        // Gives up the reference that came with new. The director holds its own, which keeps the
        // scene alive until the world ends.
        scene->release();
    }
    EXPECT_TRUE(sameState);
    EXPECT_EQ(plat::Director::instance().getRunningScene(), nullptr);
}

}  // namespace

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
        sameState_ = CGData::Instance() == data_ && data_->mode == 1;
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
    data->SetMode(2);
    CEnviroment::Instance()->SetScreenSize(1280, 1920);
    {
        CGameWorld second;
        EXPECT_EQ(CGData::Instance()->mode, 0) << "a new world starts afresh";
        EXPECT_FALSE(CEnviroment::Instance()->IsXLargeScreen());
        CGData::Instance()->SetMode(3);
    }
    EXPECT_EQ(CGData::Instance(), data) << "the first world is current again";
    EXPECT_EQ(data->mode, 2);
    EXPECT_TRUE(CEnviroment::Instance()->IsXLargeScreen());
}

TEST(GameWorld, ItsEndEndsTheRunningSceneWhileThePartsItReadsAreAlive) {
    plat::Runtime platform;
    bool sameState = false;
    {
        CGameWorld world;
        CGData::Instance()->SetMode(1);
        auto* scene = new ReadingScene(sameState);
        plat::Director::instance().runWithScene(scene);
        scene->release();
    }
    EXPECT_TRUE(sameState);
    EXPECT_EQ(plat::Director::instance().getRunningScene(), nullptr);
}

}  // namespace

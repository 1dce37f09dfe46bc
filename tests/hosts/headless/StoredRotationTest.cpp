// "stored-option rotation on" as a demo run uses it: the level settings built afterwards show
// the rotation hint and start a jigsaw with its pieces turned, and the choice is on disk.
#include <gtest/gtest.h>

#include "HeadlessHost.h"
#include "TempDir.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "play/jigsaw/PlayScene.h"
#include "scenes/LevelScene.h"
#include "state/GStorageData.h"

namespace {

template <class Scene>
Scene* Running() {
    return dynamic_cast<Scene*>(plat::Director::instance().getRunningScene());
}

TEST(HeadlessStoredRotation, LevelSettingsThenStartAJigsawWithRotationOn) {
    TempDir storage;
    headless::Options options;
    options.storage = storage.path();
    options.downloads = false;
    headless::HeadlessHost host(options);
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    // The main menu, then the mode selection; "mode1_1" is the jigsaw.
    ASSERT_TRUE(
        host.runScript("frames 3\nstored-option rotation on\ntap 160 170\nwait 0.2\n"
                       "tap 150 390\nwait 0.2\nexpect-scene CLevelScene\n",
                       error))
        << error;
    const CLevelScene* levels = Running<CLevelScene>();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->GetRotationHint(), nullptr);
    EXPECT_TRUE(levels->GetRotationHint()->isVisible());

    // The size slider to 3 x 3, then "Start".
    ASSERT_TRUE(
        host.runScript("drag 193 165 40 165 10\ntap 160 85\nwait 1\n"
                       "expect-scene Jigsaw::CPlayScene\n",
                       error))
        << error;
    const Jigsaw::CPlayScene* game = Running<Jigsaw::CPlayScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsRotationOn());
    int turned = 0;
    for (const Jigsaw::JigsawSprite* piece : game->GetPieces()) turned += piece->GetRotation() != 0;
    EXPECT_GT(turned, 0);

    // Read back from the file, not from memory.
    CGStorageData* stored = CGStorageData::Instance();
    stored->gameData.config.Of(PlayMode::Jigsaw).option = 0;
    ASSERT_TRUE(stored->Load());
    EXPECT_EQ(stored->gameData.config.Of(PlayMode::Jigsaw).option, 1);
}

}  // namespace

// The mode selection's way to the package selection, played through the headless host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneGame.h"
#include "plat/graph/Scene.h"
#include "shell/SceneMgr.h"

namespace {

using namespace scenetest;

// Stands in for the package selection, so the test sees which code the button sent.
class PackageStandIn : public plat::Scene {};
plat::Scene* MakePackageStandIn(CSceneCallBack*) { return new PackageStandIn(); }

const plat::Point kPackagesButton(160, 28);

TEST(ModePackagesFlow, TheButtonBelowTheModesOpensThePackageSelection) {
    Game game;
    CSceneMgr::SetSceneFactory(CSceneMgr::kPackage, &MakePackageStandIn);
    game.host.tap(kPlay);
    game.host.stepFrames(1);
    ASSERT_EQ(game.scene(), "CModeScene");
    game.pages();
    const int clicks = game.count("effect play", "click");
    // Just beside the button is no button at all.
    game.host.tap(plat::Point(160, 7));
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CModeScene");

    game.host.tap(kPackagesButton);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "PackageStandIn");
    EXPECT_EQ(game.pages(), std::vector<std::string>{"package"});
    EXPECT_EQ(game.count("effect play", "click"), clicks + 1);
}

}  // namespace

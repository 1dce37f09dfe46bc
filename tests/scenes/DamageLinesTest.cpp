// Damaged files the game falls back from: each fallback says so in one line, and an installed
// package whose catalogue line is lost comes back from its files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreDriver.h"
#include "FileBytes.h"
#include "LogCapture.h"
#include "PackageFixtures.h"
#include "SceneGame.h"
#include "ShopFixtures.h"
#include "pictures/LocalPackageData.h"
#include "shell/SceneMgr.h"

namespace {

using namespace scenetest;

std::string SelfDir(const std::string& root) {
    return root + "Brumo/" + driver::GameSettings().packageName + "/";
}

int LinesNaming(const LogCapture& log, const std::string& part) {
    int n = 0;
    for (const LogCapture::Line& line : log.lines()) n += line.text.find(part) != std::string::npos;
    return n;
}

// The options are read once a process, at the splash.
TEST(DamageLines, ShortOptionsFallBackWithALine) {
    LogCapture log;
    Game game([](const std::string& root) {
        std::filesystem::create_directories(root + "private");
        WriteBytes(root + "private/options.dat", {0});
    });
    game.host.stepFrames(3);
    EXPECT_EQ(LinesNaming(log, "options.dat"), 1) << log.all();
}

TEST(DamageLines, AnEmptyInstalledCatalogueSaysSoAndItsPackagesComeBackFromTheirFiles) {
    LogCapture log;
    Game game([](const std::string& root) {
        const std::string self = SelfDir(root);
        WritePackageFiles(self, "Reef", 3, {20, 140, 150});
        WriteReceivedCatalogue(self, 1, {PackageRecord("Reef", 3, 1)});
        WriteBytes(self + "package.cpt", {});
    });
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Shop, 0);
    game.host.stepFrames(1);
    ASSERT_NE(Shop(), nullptr) << game.scene();
    EXPECT_EQ(LinesNaming(log, "package.cpt"), 1) << log.all();
    EXPECT_EQ(CardState(ShopCard("Reef")), "downloaded");
    CPackageData saved;
    EXPECT_EQ(saved.LoadFromFile(
                  game.storage.path() + "Brumo/" + driver::GameSettings().packageName + "/package",
                  false, false),
              1);
}

}  // namespace

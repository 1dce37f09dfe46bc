// Lists that come from the server and are damaged or hostile: icon names that lead out of the
// list's folder, and lists of thousands of entries. Each refusal has its line; a long list is
// cut with one line, however many entries it drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreDriver.h"
#include "LogCapture.h"
#include "MoreGamesFixture.h"
#include "PackageFixtures.h"
#include "SceneGame.h"
#include "ShopFixtures.h"
#include "pictures/PackageData.h"
#include "scenes/MoreGamesList.h"
#include "shell/SceneMgr.h"

namespace {

using namespace scenetest;

std::string SelfDir(const std::string& root) {
    return root + "Brumo/" + driver::GameSettings().packageName + "/";
}

// The list as the server sends it: one record a game, icon names as given.
void WriteList(const std::string& root, const std::vector<std::string>& icons) {
    std::string text = "Info{\nversion=1,random=0\n}\nGames{\n";
    for (std::size_t i = 0; i < icons.size(); ++i)
        text += "icon=" + icons[i] + ",name=Game " + std::to_string(i) + ",url=https://g.test/\n";
    WriteProtectedText(MoreFolder(root) + "zzz.txt", text + "}\n");
    WriteBytes(MoreFolder(root) + "good.jpg", PlainJpeg(60, 60, {200, 90, 40}));
}

int OpenMore(Game& game) {
    game.host.tap(kMore);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CMoreScene");
    return MoreScene() ? MoreScene()->GetRowCount() : -1;
}

int LinesNaming(const LogCapture& log, const std::string& part) {
    int n = 0;
    for (const LogCapture::Line& line : log.lines()) n += line.text.find(part) != std::string::npos;
    return n;
}

TEST(LongLists, IconNamesThatLeaveTheFolderRefuseTheirEntryWithOneLineEach) {
    const std::vector<std::string> bad = {"../../../../dev/zero", "../../etc/passwd", "a/good.jpg",
                                          "..", "sub\\\\good.jpg"};
    std::vector<std::string> icons = bad;
    icons.push_back("good.jpg");
    Game game([&icons](const std::string& root) { WriteList(root, icons); });
    LogCapture log;
    EXPECT_EQ(OpenMore(game), 1);
    for (const std::string& icon : bad) EXPECT_EQ(LinesNaming(log, "\"" + icon + "\""), 1) << icon;
}

TEST(LongLists, AListOfThousandsShowsTheFirstGamesWithOneLine) {
    Game game([](const std::string& root) {
        WriteList(root, std::vector<std::string>(5000, "good.jpg"));
    });
    LogCapture log;
    EXPECT_EQ(OpenMore(game), int(kMaxMoreGames));
    EXPECT_EQ(log.lines().size(), 1u) << log.all();
    EXPECT_EQ(LinesNaming(log, std::to_string(5000 - kMaxMoreGames)), 1) << log.all();
}

TEST(LongLists, ACatalogueOfThousandsOffersTheFirstPackagesWithOneLineAVisit) {
    Game game([](const std::string& root) {
        std::vector<std::string> records;
        for (int i = 0; i < 5000; ++i)
            records.push_back(PackageRecord("P" + std::to_string(i), 3, 1));
        WriteReceivedCatalogue(SelfDir(root), 1, records);
        WriteProtected(SelfDir(root) + "Info/P0.jpg", PlainJpeg(100, 80, {30, 160, 90}));
    });
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit + 1));
        LogCapture log;
        CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Shop, 0);
        game.host.stepFrames(1);
        ASSERT_NE(Shop(), nullptr) << game.scene();
        // Only P0 has its information picture, and the built-in package is always offered.
        EXPECT_EQ(Shop()->GetNodes().size(), 2u);
        EXPECT_LE(log.lines().size(), 2u) << log.all();
        CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::MainMenu, 0);
        game.host.stepFrames(1);
    }
}

}  // namespace

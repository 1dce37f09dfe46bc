// The more-games list that the game downloads when it starts, from a tessarion-catalogue of
// the test's own on a free loopback port, shown and tapped through the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessHost.h"
#include "SceneTree.h"
#include "Servers.h"
#include "TempDir.h"
#include "plat/graph/Director.h"
#include "scenes/MoreScene.h"

namespace {

using plat::Point;

const Point kMore(240, 36);

TEST(MoreDownloadFlow, TheListComesFromTheArchiveDownloadedAtStart) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;

    TempDir storage;
    headless::Options options;
    options.storage = storage.path();
    options.catalogueUrl = server.base();
    options.downloads = true;
    headless::HeadlessHost host(options);
    ASSERT_TRUE(host.start(error)) << error;
    // The download runs before each frame goes on, so the list is unpacked by now.
    host.stepFrames(2);
    EXPECT_NE(server.log().find("/a_more.php?"), std::string::npos) << server.log();

    host.tap(kMore);
    host.stepFrames(1);
    ASSERT_EQ(host.runningSceneName(), "CMoreScene");
    auto* scene = dynamic_cast<CMoreScene*>(plat::Director::instance().getRunningScene());
    ASSERT_NE(scene, nullptr);
    // The server's six games, not the four the game ships with.
    EXPECT_EQ(scene->GetRowCount(), 6);
    const std::vector<std::string> texts = scenetest::Texts();
    for (const char* name : {"Kite Runner Skies", "Cloud Bakery"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Marble Garden"), texts.end());

    const std::size_t before = host.messages().size();
    host.tap(Point(160, 480 - 32));  // the first row: icons are 64 high
    ASSERT_GE(host.messages().size(), before + 2);
    EXPECT_EQ(host.messages()[before].title, "@openurl@");
    EXPECT_EQ(host.messages()[before].text, "https://games.example.com/kite-skies");
    EXPECT_EQ(host.messages()[before + 1].title, "@analytics_event@");
    EXPECT_EQ(host.messages()[before + 1].text, "more,https://games.example.com/kite-skies,0");
}

}  // namespace

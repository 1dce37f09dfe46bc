// The download centre against a real tessarion-catalogue (and once nginx) on a free loopback
// port, the headless host carrying out the downloads: the offer, a download from progress to
// the package selection and the level settings, a download cut off mid-way, and an update.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CoreDriver.h"
#include "CuttingRelay.h"
#include "FileBytes.h"
#include "HeadlessHost.h"
#include "PackageFixtures.h"
#include "Servers.h"
#include "ShopFixtures.h"
#include "TempDir.h"
#include "pictures/DownloadMgr.h"
#include "pictures/LocalPackageData.h"
#include "scenes/LevelScene.h"
#include "scenes/PackageNode.h"
#include "scenes/PackageScene.h"
#include "shell/Enviroment.h"
#include "shell/SceneMgr.h"
#include "state/GData.h"

namespace {

using plat::Point;
using namespace scenetest;

// The package selection's download-centre card; the close button of every scene.
const Point kMoreCard(53, 403), kClose(305, 465);

std::string SelfDir() { return CEnviroment::Instance()->GetSelfStorageDir(); }

// Reef v1 installed with a picture of its own, so the server's v2 is an update.
void InstallOldReef(const std::string& root) {
    CEnviroment::Instance()->Init(root.c_str(), driver::GameSettings().packageName.c_str(),
                                  headless::Options().user.c_str());
    WritePackageFiles(SelfDir(), "Reef", 12, {10, 20, 30});
    WriteInstalledCatalogue(SelfDir(), {PackageRecord("Reef", 12, 1)});
}

// One game against a catalogue server at base, downloads carried out.
struct DownloadGame {
    TempDir storage;
    headless::HeadlessHost host;

    explicit DownloadGame(const std::string& base) : host(Options(base)) {
        InstallOldReef(storage.path());
        std::string error;
        EXPECT_TRUE(host.start(error)) << error;
        host.stepFrames(2);
    }
    headless::Options Options(const std::string& base) {
        headless::Options o;
        o.storage = storage.path();
        o.catalogueUrl = base;
        o.width = 320;
        o.height = 480;
        return o;
    }
    std::string scene() const { return host.runningSceneName(); }
    void Go(SceneCode code) {
        CSceneMgr::Instance()->OnSceneEnd(nullptr, code, 0);
        host.stepFrames(1);
    }
    // The download centre as it is built once the server's catalogue has arrived: the first
    // opening asks for it, the next one shows it.
    void OpenShopWithServerCatalogue() {
        Go(SceneCode::Shop);
        host.stepFrames(1);
        host.tap(kClose);
        host.stepFrames(1);
        host.tap(kMoreCard);
        host.stepFrames(1);
        // Shown whole: the tests press its buttons with single touch events.
        host.waitForSceneChange();
        ASSERT_NE(Shop(), nullptr) << scene();
    }
    bool Sent(const std::string& title, const std::string& text) const {
        for (const headless::HostMessage& m : host.messages())
            if (m.title == title && m.text == text) return true;
        return false;
    }
};

std::vector<std::string> ShopNames() {
    std::vector<std::string> names;
    for (const CShopNode* node : Shop()->GetNodes()) names.push_back(node->GetInfo().name);
    return names;
}

// What a card shows at each progress report of its URL (told after the card itself).
struct ProgressWatch : DownloadCallback {
    const CShopNode* card;
    std::vector<int> percents;
    std::vector<std::string> states;
    explicit ProgressWatch(const CShopNode* c) : card(c) {
        CDownloadMgr::Instance()->AddCallBack(this, c->GetInfo().GetUrl());
    }
    ~ProgressWatch() override { CDownloadMgr::Instance()->DelCallBack(this); }
    void OnProgress(const std::string&, int percent) override {
        percents.push_back(card->GetProgress()->GetVal());
        states.push_back(CardState(card));
        (void)percent;
    }
    void OnComplete(const std::string&, RESULT) override {}
};

std::vector<std::string> FilesBelow(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
        names.push_back(e.path().lexically_relative(dir).string());
    return names;
}

TEST(ShopDownloadFlowTest, ListsTheOfferWithStates) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    DownloadGame game(server.base());
    game.OpenShopWithServerCatalogue();
    ASSERT_EQ(ShopNames(),
              (std::vector<std::string>{"NightSky", "Reef", "Summits", "Mosaic", "builtin"}));
    const char* states[] = {"download", "update", "download", "download", "downloaded"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(CardState(Shop()->GetNodes()[i]), states[i]) << ShopNames()[i];
    EXPECT_TRUE(game.host.shot("shots/shop-served-320x480.png", error)) << error;
}

TEST(ShopDownloadFlowTest, DownloadShowsProgressThenThePackageCanBeChosen) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    DownloadGame game(server.base());
    game.OpenShopWithServerCatalogue();
    CShopNode* card = ShopCard("NightSky");
    ASSERT_NE(card, nullptr);
    const std::string url = card->GetInfo().GetUrl();
    {
        ProgressWatch watch(card);
        // The press, then the frame that brings the host's reports.
        game.host.touchBegan(0, ButtonOf(card));
        game.host.stepFrames(1);
        game.host.touchEnded(0, ButtonOf(card));
        EXPECT_EQ(CardState(card), "downloading");
        game.host.stepFrames(1);
        ASSERT_FALSE(watch.percents.empty()) << "no progress reached the card";
        for (std::size_t i = 0; i < watch.percents.size(); ++i) {
            EXPECT_EQ(watch.states[i], "downloading");
            if (i > 0) {
                EXPECT_GE(watch.percents[i], watch.percents[i - 1]);
            }
        }
        EXPECT_EQ(watch.percents.back(), 100);
    }
    EXPECT_EQ(CardState(card), "downloaded");
    EXPECT_TRUE(game.Sent("@analytics_event@", "download," + url + ",ok"));
    EXPECT_EQ(card->GetInfo().Check(), 2) << "all 16 pictures unpacked";

    // Built again, the download centre enters it into the local catalogue...
    game.host.tap(kClose);
    game.host.stepFrames(1);
    game.host.tap(kMoreCard);
    game.host.stepFrames(1);
    ASSERT_NE(CLocalPackageData::Instance()->Find("NightSky"), nullptr);
    game.host.tap(kClose);
    game.host.stepFrames(1);
    // ...so the package selection shows it, after the built-in and the installed Reef.
    auto* packages = dynamic_cast<CPackageScene*>(plat::Director::instance().getRunningScene());
    ASSERT_NE(packages, nullptr) << game.scene();
    ASSERT_EQ(packages->GetCards().size(), 4u);
    const CPackageNode* night = packages->GetCards()[3];
    EXPECT_EQ(night->GetInfo().name, "NightSky");

    struct Listener : CGDataCallBack {
        std::vector<std::string> chosen;
        void OnPackageChanged(PackageInfo p) override { chosen.push_back(p.name); }
    } listener;
    CGData::Instance()->Join(&listener);
    game.host.tap(Point(53, 288));  // slot 3
    CGData::Instance()->Leave(&listener);
    EXPECT_EQ(listener.chosen, std::vector<std::string>{"NightSky"});
    game.host.stepFrames(1);
    ASSERT_EQ(game.scene(), "CLevelScene");
    auto* levels = dynamic_cast<CLevelScene*>(plat::Director::instance().getRunningScene());
    EXPECT_EQ(levels->GetPicName(1), SelfDir() + "NightSky/1.jpg");
    EXPECT_NE(levels->GetCarousel(1), nullptr) << "its first picture is shown";
}

TEST(ShopDownloadFlowTest, DownloadCutOffMidWayFailsAndLeavesNothingHalfWritten) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    CuttingRelay relay(server.port());
    DownloadGame game(relay.base());
    game.OpenShopWithServerCatalogue();
    ASSERT_NE(ShopCard("Summits"), nullptr) << "the catalogue came through the relay";
    const std::vector<std::string> before = FilesBelow(SelfDir());
    game.host.tap(ButtonOf(ShopCard("Summits")));
    game.host.stepFrames(1);
    EXPECT_TRUE(relay.cut()) << "the archive was not cut off";
    EXPECT_TRUE(game.Sent("Tessarion", "Download Summits failed, please try again later!"));
    EXPECT_EQ(CardState(ShopCard("Summits")), "download");
    EXPECT_FALSE(std::filesystem::exists(SelfDir() + "Summits"));
    EXPECT_EQ(FilesBelow(SelfDir()), before) << "no partial archive or pictures left";

    // Pressed again with the server gone for good: the same notice, the same card.
    game.host.tap(ButtonOf(ShopCard("Summits")));
    game.host.stepFrames(1);
    EXPECT_EQ(CardState(ShopCard("Summits")), "download");
}

TEST(ShopDownloadFlowTest, UpdateForAnotherVersionDownloadsAgain) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    DownloadGame game(server.base());
    const std::string picture = SelfDir() + "Reef/1.jpg.cpt";
    const std::vector<unsigned char> old = ReadBytes(picture);
    game.OpenShopWithServerCatalogue();
    ASSERT_EQ(CardState(ShopCard("Reef")), "update");
    game.host.tap(ButtonOf(ShopCard("Reef")));
    game.host.stepFrames(1);
    EXPECT_EQ(CardState(ShopCard("Reef")), "downloaded");
    EXPECT_NE(ReadBytes(picture), old) << "the server's pictures replaced the old ones";
    EXPECT_TRUE(game.Sent("@download@",
                          ShopCard("Reef")->GetInfo().GetUrl() + "," + SelfDir() + "Reef.zip"));
    // The server's version is the installed one now: the next visit offers no update.
    game.host.tap(kClose);
    game.host.stepFrames(1);
    game.host.tap(kMoreCard);
    game.host.stepFrames(1);
    ASSERT_NE(Shop(), nullptr) << game.scene();
    EXPECT_EQ(CardState(ShopCard("Reef")), "downloaded");
}

// nginx with the shipped configuration serves the same folder: the download centre downloads
// from it as from tessarion-catalogue, and the package selection then offers the package.
TEST(ShopDownloadFlowTest, DownloadsFromNginxAsFromTheCatalogueServer) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startNginx(TESSARION_SERVER_DIR, error)) << error;
    DownloadGame game(server.base());
    game.OpenShopWithServerCatalogue();
    ASSERT_NE(ShopCard("Summits"), nullptr) << "the server's catalogue came from nginx";
    game.host.tap(ButtonOf(ShopCard("Summits")));
    game.host.stepFrames(1);
    EXPECT_EQ(CardState(ShopCard("Summits")), "downloaded");
    EXPECT_EQ(ShopCard("Summits")->GetInfo().Check(), 2) << "all 16 pictures unpacked";
    const std::string archive = "/jigsaw/file.php?name=Summits";
    const std::string log = server.logOnce(
        [&](const std::string& text) { return text.find(archive) != std::string::npos; });
    EXPECT_NE(log.find(archive), std::string::npos) << log;

    game.host.tap(kClose);
    game.host.stepFrames(1);
    auto* packages = dynamic_cast<CPackageScene*>(plat::Director::instance().getRunningScene());
    ASSERT_NE(packages, nullptr) << game.scene();
    std::vector<std::string> names;
    for (const CPackageNode* card : packages->GetCards()) names.push_back(card->GetInfo().name);
    EXPECT_EQ(names.back(), "Summits") << "after the built-in and the installed Reef";
}

}  // namespace

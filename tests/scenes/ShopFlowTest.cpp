// The download centre played through the headless host, downloads not carried out: the host's
// reports are handed to the game through its entry points as a host would send them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreDriver.h"
#include "PackageFixtures.h"
#include "SceneGame.h"
#include "ShopFixtures.h"
#include "pictures/DownloadMgr.h"
#include "pictures/LocalPackageData.h"
#include "pictures/RemotePackageData.h"
#include "plat/graph/TextLabel.h"
#include "shell/Enviroment.h"
#include "shell/HostEntries.h"
#include "shell/SceneMgr.h"
#include "state/GData.h"
#include "ui/PhotoPanel.h"
#include "ui/Toast.h"

namespace {

using plat::Point;
using namespace scenetest;

// File names are appended to this directly, so the path ends with its separator. The environment
// must have been initialised before.
std::string SelfDir() { return CEnviroment::Instance()->GetSelfStorageDir(); }

// The server offers Alps v2 (v1 installed), Birds v1 (installed), Coast (not installed, no
// files), Dunes (not in the catalogue but its files are all there), Elms and Firs (not
// installed), Ghost (no information picture); the shipped built-in package comes last.
void PrepareOffer(const std::string& root) {
    // This runs before the host has started, so the environment is set up here with the game's own
    // package and user names. Otherwise SelfDir() would not point to where the game looks later.
    CEnviroment::Instance()->Init(root.c_str(), driver::GameSettings().packageName.c_str(),
                                  headless::Options().user.c_str());
    const std::string self = SelfDir();
    // These three have their picture files in place. Dunes is left out of the installed catalogue
    // below, so that the game has to discover it from its files.
    for (const char* name : {"Alps", "Birds", "Dunes"})
        WritePackageFiles(self, name, 3, {90, 140, 200});
    // These three get an information picture and no package files, which makes them offered but
    // not installed. Ghost appears in neither list and so has no picture at all.
    for (const char* name : {"Coast", "Elms", "Firs"})
        WriteProtected(self + "Info/" + name + ".jpg", PlainJpeg(100, 80, {30, 160, 90}));
    // Alps is recorded here at version 1 and offered below at version 2, which makes it the one
    // package with an update.
    WriteInstalledCatalogue(self, {PackageRecord("Alps", 3, 1), PackageRecord("Birds", 3, 1)});
    WriteReceivedCatalogue(
        self, 5,
        {PackageRecord("Alps", 3, 2), PackageRecord("Birds", 3, 1), PackageRecord("Coast", 3, 1),
         PackageRecord("Dunes", 3, 1), PackageRecord("Elms", 3, 1), PackageRecord("Firs", 3, 1),
         PackageRecord("Ghost", 3, 1)});
}

struct ShopGame : Game {
    explicit ShopGame(int width = 320, int height = 480) : Game(PrepareOffer, width, height) {
        CSceneMgr::SetSceneFactory(CSceneMgr::kPreview, &MakePreviewStandIn);
        Open();
    }
    // Also called by tests that have closed the scene, to have it built anew from the catalogues.
    void Open() {
        CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Shop, 0);
        host.stepFrames(1);
        EXPECT_NE(Shop(), nullptr) << scene();
    }
    // The card must be on the open scene, as ShopCard() gives null for an unknown name or while
    // another scene runs.
    std::string Url(const std::string& name) { return ShopCard(name)->GetInfo().GetUrl(); }
};

// The texts of node's text labels, in child order.
std::vector<std::string> TextsOf(const plat::Node* node) {
    // Looks at direct children alone, unlike Texts(), which goes through the whole scene.
    std::vector<std::string> texts;
    for (const plat::Node* child : node->getChildren()) {
        if (const auto* text = dynamic_cast<const plat::TextLabel*>(child))
            texts.push_back(text->getString());
    }
    return texts;
}

std::vector<std::string> CardNames() {
    std::vector<std::string> names;
    for (const CShopNode* node : Shop()->GetNodes()) names.push_back(node->GetInfo().name);
    return names;
}

TEST(ShopFlowTest, OfferedPackagesWithTheirStatesAndPlaces) {
    ShopGame game;
    // Asserted before the tables are used, because they are read by index and hold seven entries.
    ASSERT_EQ(CardNames(), (std::vector<std::string>{"Alps", "Birds", "Coast", "Dunes", "Elms",
                                                     "Firs", "builtin"}))
        << "a package without its picture gets no card and no place";
    // In the order of the names above. Dunes counts as downloaded because of its complete files,
    // although it was not in the installed catalogue.
    const char* states[] = {"update",   "downloaded", "download",  "downloaded",
                            "download", "download",   "downloaded"};
    // Three columns, and rows 165 apart: 368, 203 and 38. The seventh card starts the third row.
    const Point places[] = {{53, 368},  {159, 368}, {266, 368}, {53, 203},
                            {159, 203}, {266, 203}, {53, 38}};
    for (std::size_t i = 0; i < Shop()->GetNodes().size(); ++i) {
        const CShopNode* card = Shop()->GetNodes()[i];
        SCOPED_TRACE(card->GetInfo().name);
        EXPECT_EQ(CardState(card), states[i]);
        EXPECT_EQ(card->getPosition(), places[i]);
    }
    // Seven cards: at most one row up.
    game.host.drag(Point(200, 100), Point(200, 400), 6);
    // The finger travels 300 units but the board stops at 165, the height of one row, which brings
    // the third row to where the second was.
    EXPECT_EQ(Shop()->GetBoard()->getPosition().y, 165);
    game.host.drag(Point(200, 400), Point(200, 100), 6);
    // Dragging back by the same 300 ends at 0, so the board does not go below its starting place
    // either.
    EXPECT_EQ(Shop()->GetBoard()->getPosition().y, 0);
}

TEST(ShopFlowTest, CompleteFilesAreEnteredIntoTheLocalCatalogue) {
    ShopGame game;
    // Building the scene is enough for this; no download has been made in the test.
    const PackageInfo* dunes = CLocalPackageData::Instance()->Find("Dunes");
    ASSERT_NE(dunes, nullptr);
    // A second object filled from the file, so the checks after it concern what was saved and not
    // what is in memory.
    CPackageData saved;
    // Alps, Birds and Dunes. The built-in package is shown as a card but is not among the three in
    // the file.
    EXPECT_EQ(saved.LoadFromFile(SelfDir() + "package", false, false), 3);
    EXPECT_NE(saved.Find("Dunes"), nullptr);
    // The offer has version 2, and seeing the offer must not change what is recorded as installed,
    // or the update would vanish.
    EXPECT_EQ(saved.Find("Alps")->version, 1) << "an installed package keeps its version";
    EXPECT_EQ(saved.Find("Coast"), nullptr);
}

TEST(ShopFlowTest, DownloadButtonSendsTheArchiveRequestAndShowsProgress) {
    ShopGame game;
    // Drops the messages of the start and of opening the scene, so the request can be compared
    // exactly.
    game.sent();
    game.host.tap(ButtonOf(ShopCard("Coast")));
    const std::string url = game.Url("Coast");
    // The request names the address and the target file, separated by a comma.
    EXPECT_EQ(game.sent(),
              std::vector<std::string>{"@download@|" + url + "," + SelfDir() + "Coast.zip"});
    EXPECT_EQ(CardState(ShopCard("Coast")), "downloading");
    // The bar appears at once, at 0, before the host has reported anything.
    EXPECT_EQ(ShopCard("Coast")->GetProgress()->GetVal(), 0);
    // The host reports by address, and this is how the report finds its card.
    tessarion_download_progress(url.c_str(), 40);
    EXPECT_EQ(ShopCard("Coast")->GetProgress()->GetVal(), 40);
    EXPECT_EQ(CardState(ShopCard("Elms")), "download") << "other cards are not told";
}

TEST(ShopFlowTest, FailedDownloadTellsThePlayerAndOffersItAgain) {
    ShopGame game;
    game.host.tap(ButtonOf(ShopCard("Coast")));
    const std::string url = game.Url("Coast");
    // Reported first because the failure event below ends with the last progress known, 40.
    tessarion_download_progress(url.c_str(), 40);
    // Removes the download request, leaving the messages that the failure causes.
    game.sent();
    // The second argument is 0 for a failed download and 1 for a finished one.
    tessarion_download_complete(url.c_str(), 0);
    EXPECT_EQ(game.sent(),
              (std::vector<std::string>{"Tessarion|Download Coast failed, please try again later!",
                                        "@analytics_event@|download," + url + ",40"}));
    EXPECT_EQ(CardState(ShopCard("Coast")), "download");

    // The host hands the message back to the game's own panel, over the scene, and the card
    // says so too until the download is tried again.
    const CPhotoPanel* panel = CPhotoPanel::Current();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), Shop());
    EXPECT_EQ(TextsOf(panel), (std::vector<std::string>{
                                  "Tessarion", "Download Coast failed, please try again later!"}));
    EXPECT_TRUE(Shown(ShopCard("Coast")->GetFailureNote()));
    EXPECT_FALSE(Shown(ShopCard("Elms")->GetFailureNote()));
    game.host.tap(Point(160, 195));  // the panel's "Ok"
    // The panel needs time to close before it stops being the current one and the card beneath can
    // be tapped.
    game.wait(0.6);
    EXPECT_EQ(CPhotoPanel::Current(), nullptr);
    game.host.tap(ButtonOf(ShopCard("Coast")));
    EXPECT_EQ(CardState(ShopCard("Coast")), "downloading");
    // Trying again takes the failure note away at once, without waiting for the outcome.
    EXPECT_FALSE(Shown(ShopCard("Coast")->GetFailureNote()));
}

TEST(ShopFlowTest, SuccessWithIncompleteFilesOffersTheDownloadAgain) {
    ShopGame game;
    const std::string url = game.Url("Coast");
    game.host.tap(ButtonOf(ShopCard("Coast")));
    game.sent();
    // The host reports success although no package file was written. The card goes by the files
    // and not by the report.
    tessarion_download_complete(url.c_str(), 1);
    EXPECT_EQ(CardState(ShopCard("Coast")), "download") << "no pictures arrived";
    // The event still says "ok", as it records how the transfer ended and not whether the files
    // are complete.
    EXPECT_EQ(game.sent(), std::vector<std::string>{"@analytics_event@|download," + url + ",ok"});
    EXPECT_EQ(CLocalPackageData::Instance()->Find("Coast"), nullptr) << "nothing to record";
    // Puts the files where unpacking would leave them, so the second report of success finds the
    // package complete.
    WritePackageFiles(SelfDir(), "Coast", 3, {1, 2, 3});
    game.host.tap(ButtonOf(ShopCard("Coast")));
    tessarion_download_complete(url.c_str(), 1);
    EXPECT_EQ(CardState(ShopCard("Coast")), "downloaded");
    ASSERT_NE(CLocalPackageData::Instance()->Find("Coast"), nullptr) << "recorded on completion";
    // The version comes from the offer, which has Coast at 1.
    EXPECT_EQ(CLocalPackageData::Instance()->Find("Coast")->version, 1);
}

TEST(ShopFlowTest, UpdateDownloadsTheSameArchiveAsAFirstDownload) {
    ShopGame game;
    game.sent();
    // The count before the tap, as opening the scenes may already have clicked.
    const int clicks = game.count("effect play", "click");
    game.host.tap(ButtonOf(ShopCard("Alps")));
    EXPECT_EQ(game.sent(), std::vector<std::string>{"@download@|" + game.Url("Alps") + "," +
                                                    SelfDir() + "Alps.zip"});
    // One tap makes two clicks, because the update button goes on through the same download step
    // as a first download.
    EXPECT_EQ(game.count("effect play", "click") - clicks, 2) << "update clicks, then download";
    // The files of Alps are already complete from the preparation, so the report alone finishes
    // the update.
    tessarion_download_complete(game.Url("Alps").c_str(), 1);
    EXPECT_EQ(CardState(ShopCard("Alps")), "downloaded");
    // The update is recorded at the version fetched, in memory and on disk...
    EXPECT_EQ(CLocalPackageData::Instance()->Find("Alps")->version, 2);
    // Read from the file into a fresh object, apart from the catalogue in memory checked above.
    CPackageData saved;
    (void)saved.LoadFromFile(SelfDir() + "package", false, false);
    ASSERT_NE(saved.Find("Alps"), nullptr);
    EXPECT_EQ(saved.Find("Alps")->version, 2);
    // ...so the download centre built again does not offer it a second time.
    Shop()->OnClose();
    // The scene is replaced on the frame, so the old cards are gone before the scene is opened
    // again.
    game.host.stepFrames(1);
    game.Open();
    EXPECT_EQ(CardState(ShopCard("Alps")), "downloaded");
}

TEST(ShopFlowTest, ProgressOfADownloadStartedOnAnEarlierVisitReachesTheNewCard) {
    ShopGame game;
    // Kept before the scene closes, since the card it is read from goes away with it.
    const std::string url = game.Url("Coast");
    game.host.tap(ButtonOf(ShopCard("Coast")));
    game.host.tap(kClose);
    game.host.stepFrames(1);
    ASSERT_EQ(game.scene(), "CPackageScene");
    // A closed scene's cards must take themselves off the list, or a later report would reach a
    // destroyed card.
    EXPECT_EQ(CDownloadMgr::Instance()->CountCallBacks(url), 0u) << "the old card left";
    game.host.tap(Point(53, 403));  // the download-centre card
    game.host.stepFrames(1);
    ASSERT_NE(Shop(), nullptr);
    // The new card does not know of the running download until a report arrives, so it offers the
    // package as usual.
    EXPECT_EQ(CardState(ShopCard("Coast")), "download");
    // A report for the same address switches the new card to the bar, at the value reported.
    tessarion_download_progress(url.c_str(), 70);
    EXPECT_EQ(CardState(ShopCard("Coast")), "downloading");
    EXPECT_EQ(ShopCard("Coast")->GetProgress()->GetVal(), 70);
}

// Where a tap that starts on a card leads, by how far the finger travels.
struct Tap {
    const char* card;
    float travel;
    const char* scene;
};

// Found by googletest when it prints a parameter; without it the struct would appear as raw bytes.
void PrintTo(const Tap& t, std::ostream* out) { *out << t.card << " " << t.travel; }

class ShopTap : public ::testing::TestWithParam<Tap> {};

TEST_P(ShopTap, OnlyAShortTapOnADownloadedCardOpensItsPreview) {
    const Tap t = GetParam();
    ShopGame game;
    const Point on = CentreOf(ShopCard(t.card)) + Point(0, 30);  // above its buttons
    // A travel of 0 goes through the same drag call, so a plain tap and a short slip differ in
    // distance alone.
    game.host.drag(on, on + Point(0, t.travel), 3);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), t.scene);
    if (std::string(t.scene) == "PreviewStandIn") {
        // The preview shows the current package, so the tap has to set it as well as change the
        // scene.
        EXPECT_EQ(CGData::Instance()->package.name, t.card);
    }
}

// Birds opens after 9 units of travel and no longer after 10, here in the other direction. Coast
// has nothing to preview, and Alps does not open while its update is on offer, although version 1
// is installed.
INSTANTIATE_TEST_SUITE_P(Cards, ShopTap,
                         ::testing::Values(Tap{"Birds", 0, "PreviewStandIn"},
                                           Tap{"Birds", 9, "PreviewStandIn"},
                                           Tap{"Birds", -10, "CShopScene"},
                                           Tap{"Coast", 0, "CShopScene"},
                                           Tap{"Alps", 0, "CShopScene"}));

// A first visit: no catalogue received yet, only the shipped one, with the built-in package.
struct FirstVisit : Game {
    // The empty function means that nothing is prepared, so the game starts on empty storage.
    FirstVisit() : Game({}, 320, 480) {
        CSceneMgr::SetSceneFactory(CSceneMgr::kPreview, &MakePreviewStandIn);
        CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Shop, 0);
        host.stepFrames(1);
        EXPECT_NE(Shop(), nullptr) << scene();
    }
    static std::string CatalogueUrl() { return CRemotePackageData::Instance()->GetRequestUrl(); }
    // The server's catalogue as the host leaves it when the request succeeds.
    static void ReceiveOffer() {
        // Needs the running game, whose start has set up the environment.
        const std::string self = SelfDir();
        for (const char* name : {"Coast", "Elms"})
            WriteProtected(self + "Info/" + name + ".jpg", PlainJpeg(100, 80, {30, 160, 90}));
        // Writing the files changes nothing on the screen; the scene takes them up when the
        // finished request is reported.
        WriteReceivedCatalogue(self, 5,
                               {PackageRecord("Coast", 3, 1), PackageRecord("Elms", 3, 1)});
    }
    // The notice and its button have to be visible together. The download centre must be the
    // running scene.
    static bool NoticeShown() {
        return Shown(Shop()->GetUnreachableNotice()) && Shown(Shop()->GetRetryButton());
    }
};

TEST(ShopFlowTest, CardsOfACatalogueArrivingWhileTheSceneIsOpenAppearAtOnce) {
    FirstVisit game;
    ASSERT_EQ(CardNames(), std::vector<std::string>{"builtin"});
    FirstVisit::ReceiveOffer();
    // The files were written before this call, because the report makes the game read them at
    // once.
    tessarion_download_complete(FirstVisit::CatalogueUrl().c_str(), 1);
    // The built-in package moves from first to last place, behind the packages offered, so its
    // card has to be placed again too.
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"Coast", "Elms", "builtin"}));
    const Point places[] = {{53, 368}, {159, 368}, {266, 368}};
    for (std::size_t i = 0; i < Shop()->GetNodes().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shop()->GetNodes()[i]->getPosition(), places[i]);
    }
    EXPECT_EQ(CardState(ShopCard("Coast")), "download");
    EXPECT_EQ(CardState(ShopCard("builtin")), "downloaded");
    EXPECT_FALSE(Shown(Shop()->GetUnreachableNotice()));
    // The same catalogue again adds nothing twice.
    tessarion_download_complete(FirstVisit::CatalogueUrl().c_str(), 1);
    // Still Coast, Elms and the built-in package: a repeated report must not add their cards a
    // second time.
    EXPECT_EQ(CardNames().size(), 3u);
}

TEST(ShopFlowTest, AnUnreachableServerIsSaidInTheSceneWithARetry) {
    FirstVisit game;
    EXPECT_FALSE(Shown(Shop()->GetUnreachableNotice())) << "nothing to say while waiting";
    game.sent();
    // The catalogue request is reported as failed, under the same address the game asked for.
    tessarion_download_complete(FirstVisit::CatalogueUrl().c_str(), 0);
    ASSERT_TRUE(FirstVisit::NoticeShown());
    EXPECT_EQ(Shop()->GetUnreachableNotice()->GetText(), "Can't reach the picture server");
    // The failure leaves the shipped catalogue's card in place.
    EXPECT_EQ(CardNames(), std::vector<std::string>{"builtin"});

    // Coming back later still says so, until a request goes through.
    Shop()->OnClose();
    game.host.stepFrames(1);
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Shop, 0);
    game.host.stepFrames(1);
    ASSERT_NE(Shop(), nullptr);
    // No new report was sent since the scene closed, so the failure is remembered outside the
    // scene.
    EXPECT_TRUE(FirstVisit::NoticeShown());

    game.sent();
    // The position is in scaled units and a tap takes design units, hence the division: at scale 2
    // a button at (320, 400) is tapped at (160, 200).
    const plat::Point button = Shop()->GetRetryButton()->getPosition() * (1 / float(ScaleByEnv(1)));
    game.host.tap(button);
    // Retrying sends the catalogue request again, with the archive going to the Info directory.
    EXPECT_EQ(game.sent(), std::vector<std::string>{"@download@|" + FirstVisit::CatalogueUrl() +
                                                    "," + SelfDir() + "Info/info.zip"});
    EXPECT_FALSE(Shown(Shop()->GetUnreachableNotice())) << "hidden while asking again";
    FirstVisit::ReceiveOffer();
    tessarion_download_complete(FirstVisit::CatalogueUrl().c_str(), 1);
    // Success keeps the notice hidden and brings in the cards without the scene being opened
    // again.
    EXPECT_FALSE(Shown(Shop()->GetUnreachableNotice()));
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"Coast", "Elms", "builtin"}));
}

TEST(ShopFlowTest, CloseAndBackReturnToThePackageSelection) {
    ShopGame game;
    // The back key comes first and the close button second, so the scene is entered again in
    // between through the package selection's own card.
    EXPECT_TRUE(game.host.key(plat::kKeyBack));
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CPackageScene");
    // The card that leads to the download centre; unlike Open(), this takes the way a player
    // would.
    game.host.tap(Point(53, 403));
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CShopScene");
    game.host.tap(kClose);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CPackageScene");
}

}  // namespace

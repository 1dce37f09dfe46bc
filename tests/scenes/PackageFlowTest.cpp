// The package selection played through the headless host: its cards, scrolling, choosing a
// package, and the ways out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CoreDriver.h"
#include "PackageFixtures.h"
#include "SceneGame.h"
#include "plat/graph/Director.h"
#include "plat/graph/TextLabel.h"
#include "scenes/LevelScene.h"
#include "scenes/PackageNode.h"
#include "scenes/PackageScene.h"
#include "shell/Enviroment.h"
#include "shell/SceneMgr.h"
#include "state/GData.h"

namespace {

using plat::Point;
using namespace scenetest;

// The self storage directory of a game on storage root root, known before it starts.
std::string SelfDirOf(const std::string& root) {
    // The directory depends on root, package name and user, so these must match what the game
    // starts with, or the fixtures land in a folder it doesn't read.
    CEnviroment::Instance()->Init(root.c_str(), driver::GameSettings().packageName.c_str(),
                                  headless::Options().user.c_str());
    return CEnviroment::Instance()->GetSelfStorageDir();
}

// Installs the named packages (3 pictures each) before the game starts; a name in broken
// gets no thumbnail.
std::function<void(const std::string&)> Installed(std::vector<std::string> names,
                                                  std::vector<std::string> broken = {}) {
    // The lists are captured by copy because the lambda runs after this function has returned,
    // when its parameters are gone.
    return [names, broken](const std::string& root) {
        const std::string self = SelfDirOf(root);
        std::vector<std::string> records;
        for (const std::string& name : names) {
            WritePackageFiles(self, name, 3, {200, 120, 40});
            records.push_back(PackageRecord(name, 3, 1));
        }
        // WritePackageFiles has just written every thumbnail, under the name with the .cpt suffix
        // that WriteProtected adds. The record stays in the catalogue, so the package counts as
        // installed and lacks only this file.
        for (const std::string& name : broken)
            std::filesystem::remove(self + name + "/thumb.jpg.cpt");
        WriteInstalledCatalogue(self, records);
    };
}

// Null while any other scene is running.
CPackageScene* Packages() {
    return dynamic_cast<CPackageScene*>(plat::Director::instance().getRunningScene());
}

// Asks the scene manager for the selection directly instead of tapping through the menus, then
// steps a frame so that the new scene is running. It must stay void, because ASSERT_NE returns
// without a value.
void OpenPackages(Game& game) {
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Package, 0);
    game.host.stepFrames(1);
    ASSERT_NE(Packages(), nullptr) << game.scene();
}

// The package selection must be running, since the result of Packages() is dereferenced unchecked.
std::vector<std::string> CardNames() {
    std::vector<std::string> names;
    for (const CPackageNode* card : Packages()->GetCards()) names.push_back(card->GetInfo().name);
    return names;
}

// Takes the first text label among the card's direct children, or an empty string if there is
// none.
std::string Title(const CPackageNode* card) {
    for (plat::Node* child : card->getChildren()) {
        if (auto* label = dynamic_cast<plat::TextLabel*>(child)) return label->getString();
    }
    return "";
}

class PackageSizes : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PackageSizes, CardsStandInSlotsInCatalogueOrder) {
    const auto [width, height] = GetParam();
    Game game(Installed({"Alps", "Birds", "Coast"}), width, height);
    OpenPackages(game);
    ASSERT_EQ(CardNames(),
              (std::vector<std::string>{"@More Puzzles", "builtin", "Alps", "Birds", "Coast"}));
    // Five cards but four packages: the download-centre card takes slot 0 and isn't counted.
    EXPECT_EQ(Packages()->GetPackageCount(), 4);
    // Scale 1: (53, 403) (159, 403) (265, 403) (53, 288) (159, 288); scale 2 from the scaled
    // columns and rows, not twice those.
    const std::vector<Point> at =
        width == 320
            ? std::vector<Point>{{53, 403}, {159, 403}, {265, 403}, {53, 288}, {159, 288}}
            : std::vector<Point>{{106, 805}, {319, 805}, {532, 805}, {106, 575}, {319, 575}};
    const std::vector<CPackageNode*>& cards = Packages()->GetCards();
    // The assertion on the names has already fixed the number of cards at five, so at[i] stays in
    // range.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i]->getPosition(), at[i]);
    }
    // The download-centre card shows its name without the leading @ and without a count, while
    // package cards add their number of pictures in brackets.
    EXPECT_EQ(Title(cards[0]), "More Puzzles");
    EXPECT_EQ(Title(cards[2]), "Alps(3)");
    EXPECT_EQ(Title(cards[1]), "builtin(24)");
}

INSTANTIATE_TEST_SUITE_P(Screens, PackageSizes,
                         ::testing::Values(std::make_pair(320, 480), std::make_pair(640, 960)));

// Birds would have stood in slot 3, at (53, 288). Coast moves up into it, and the count falls to
// three: builtin, Alps and Coast.
TEST(PackageFlowTest, PackageWithoutThumbnailHasNoCardAndTakesNoSlot) {
    Game game(Installed({"Alps", "Birds", "Coast"}, {"Birds"}));
    OpenPackages(game);
    ASSERT_EQ(CardNames(), (std::vector<std::string>{"@More Puzzles", "builtin", "Alps", "Coast"}));
    EXPECT_EQ(Packages()->GetCards()[3]->getPosition(), Point(53, 288));
    EXPECT_EQ(Packages()->GetPackageCount(), 3);
}

// Installed packages besides the built-in one, how far the finger goes up, where the board
// rests. 6 package cards give one row (115) of travel, 4 none.
struct Scroll {
    // The built-in package and the download-centre card come on top of these. Five installed make
    // seven cards, which is three rows of three columns; three installed make five cards in two
    // rows, which need no scrolling.
    int installed;
    float dragUp;
    float boardY;
};

// GoogleTest finds this overload by argument type and uses it to describe a failing case.
void PrintTo(const Scroll& c, std::ostream* out) {
    *out << c.installed << " installed, up " << c.dragUp;
}

class PackageScroll : public ::testing::TestWithParam<Scroll> {};

std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("P" + std::to_string(i));
    return names;
}

TEST_P(PackageScroll, BoardStaysWithinItsRows) {
    const Scroll c = GetParam();
    Game game(Installed(Names(c.installed)));
    OpenPackages(game);
    // y grows upwards, so a positive dragUp raises the finger and the board with it. With five
    // installed, a drag of 200 stops at 115 and one of -50 stays at 0.
    game.host.drag(Point(200, 150), Point(200, 150 + c.dragUp), 5);
    EXPECT_EQ(game.scene(), "CPackageScene") << "a scroll chooses nothing";
    EXPECT_EQ(Packages()->GetBoard()->getPosition().y, c.boardY);
}

INSTANTIATE_TEST_SUITE_P(Drags, PackageScroll,
                         ::testing::Values(Scroll{5, 10, 10}, Scroll{5, 60, 60},
                                           Scroll{5, 200, 115}, Scroll{5, -50, 0}, Scroll{3, 60, 0},
                                           Scroll{3, -10, 0}));

// How far the finger travels vertically on the card "Alps" before it lifts.
class PackageTap : public ::testing::TestWithParam<float> {};

// Alps stands in slot 2, behind the download-centre card and builtin. Positive travel moves the
// finger down, negative up, and the limit is the same both ways: 9 still chooses the package, 10
// no longer does.
TEST_P(PackageTap, ShortTravelChoosesLongerScrolls) {
    const float travel = GetParam();
    // Five installed packages give the board room to scroll, so the longer upward drag is a real
    // scroll and not one held back by a short list.
    Game game(Installed({"Alps", "Birds", "Coast", "Dunes", "Elms"}));
    OpenPackages(game);
    const Point alps(265, 403);
    game.host.drag(alps, alps + Point(0, -travel), 3);
    if (std::abs(travel) < 10) {
        EXPECT_EQ(game.scene(), "CLevelScene");
        EXPECT_EQ(CGData::Instance()->package.name, "Alps");
    } else {
        EXPECT_EQ(game.scene(), "CPackageScene");
        EXPECT_NE(CGData::Instance()->package.name, "Alps") << "nothing chosen";
    }
}

INSTANTIATE_TEST_SUITE_P(Travel, PackageTap, ::testing::Values(0.f, 9.f, 10.f, -9.f, -10.f));

// Hears which packages are chosen.
struct PackageListener : CGDataCallBack {
    std::vector<std::string> chosen;
    // Keeps a name for each call, so a repeated broadcast would show up as a second entry.
    void OnPackageChanged(PackageInfo package) override { chosen.push_back(package.name); }
};

TEST(PackageFlowTest, ChoosingBroadcastsAndOpensTheLevelSettingsOnItsPictures) {
    Game game(Installed({"Alps", "Birds"}));
    OpenPackages(game);
    PackageListener listener;
    CGData::Instance()->Join(&listener);
    game.sent();
    game.host.tap(Point(265, 403));  // slot 2: Alps
    // The listener lives on this test's stack and must leave before it is destroyed. Leaving
    // before the next frame also shows that the tap itself broadcasts the choice, without waiting
    // for the scene change.
    CGData::Instance()->Leave(&listener);
    EXPECT_EQ(listener.chosen, std::vector<std::string>{"Alps"});
    game.host.stepFrames(1);
    ASSERT_EQ(game.scene(), "CLevelScene");
    auto* levels = dynamic_cast<CLevelScene*>(plat::Director::instance().getRunningScene());
    // Picture names are built from the chosen package's folder, so this fails if the level
    // settings still use another package.
    EXPECT_EQ(levels->GetPicName(2), CEnviroment::Instance()->GetSelfStorageDir() + "Alps/2.jpg");
    EXPECT_NE(levels->GetCarousel(1), nullptr) << "its first picture is shown";
    EXPECT_EQ(game.count("effect play", "click"), 1);
}

// Where a tap or key leads from the package selection.
struct Exit {
    const char* what;
    Point tap;  // (-1, -1): the back key instead
    const char* scene;
};

void PrintTo(const Exit& e, std::ostream* out) { *out << e.what; }

class PackageExit : public ::testing::TestWithParam<Exit> {};

TEST_P(PackageExit, LeadsTo) {
    const Exit e = GetParam();
    Game game(Installed({"Alps"}));
    OpenPackages(game);
    // A negative x marks the back key, so no real tap target may have one.
    if (e.tap.x < 0) {
        EXPECT_TRUE(game.host.key(plat::kKeyBack));
    } else {
        game.host.tap(e.tap);
    }
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), e.scene);
}

// With only Alps installed, the cards fill slots 0 to 2. The point (265, 288) is slot 5, which is
// empty, so the tap leaves the selection open.
INSTANTIATE_TEST_SUITE_P(Ways, PackageExit,
                         ::testing::Values(Exit{"download-centre card", Point(53, 403),
                                                "CShopScene"},
                                           Exit{"close button", kClose, "CModeScene"},
                                           Exit{"back key", Point(-1, -1), "CModeScene"},
                                           Exit{"no card", Point(265, 288), "CPackageScene"}));

}  // namespace

// The more-games list played through the headless host from a list left in the storage
// folder or shipped in the resources: scrolling by rows, taps that open links, the fallback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MoreGamesFixture.h"
#include "SceneGame.h"
#include "SceneTree.h"
#include "plat/input/KeyDispatcher.h"

namespace {

using plat::Point;
using namespace scenetest;

std::vector<MoreGame> Games(int count, int side) {
    std::vector<MoreGame> games;
    for (int i = 0; i < count; ++i)
        games.push_back(
            {"Game " + std::to_string(i), "https://games.test/" + std::to_string(i), side});
    return games;
}

void OpenMore(Game& game) {
    game.host.tap(kMore);
    game.host.stepFrames(1);
    ASSERT_EQ(game.scene(), "CMoreScene");
    game.sent();
}

// Centre y of the name label of a row; -1 without it.
float LabelY(const std::string& name) {
    for (plat::TextLabel* label : InRunningScene<plat::TextLabel>())
        if (label->getString() == name) return label->getPosition().y;
    return -1;
}

TEST(MoreFlow, ADragOfThreeRowsScrollsByThreeAndTheRowsStayOnTheirPlaces) {
    Game game([](const std::string& root) { WriteMoreGames(root, Games(10, 100)); });
    OpenMore(game);
    CMoreScene* scene = MoreScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetRowCount(), 10);
    EXPECT_EQ(scene->GetRowHeight(), 100);
    EXPECT_EQ(LabelY("Game 0"), 430);
    EXPECT_EQ(LabelY("Game 3"), 130);

    // From row 3 to row 0: the finger went up three rows.
    game.host.drag(Point(60, 130), Point(60, 430), 6);
    EXPECT_EQ(scene->GetScrollRows(), 3);
    EXPECT_EQ(LabelY("Game 3"), 430);
    EXPECT_EQ(LabelY("Game 6"), 130);
    EXPECT_TRUE(game.sent().empty()) << "a scroll opens no link";
}

TEST(MoreFlow, ScrollingStaysWithinTheList) {
    // 10 rows of 100 on a 480 screen: 4 visible, so at most 6 rows up.
    Game game([](const std::string& root) { WriteMoreGames(root, Games(10, 100)); });
    OpenMore(game);
    CMoreScene* scene = MoreScene();
    ASSERT_NE(scene, nullptr);
    const struct {
        int move, scrolled;
    } steps[] = {{3, 3}, {5, 6}, {1, 6}, {-2, 4}, {-9, 0}, {-1, 0}, {6, 6}};
    for (const auto& step : steps) {
        scene->Move(step.move);
        EXPECT_EQ(scene->GetScrollRows(), step.scrolled) << "move " << step.move;
        EXPECT_EQ(LabelY("Game 0"), 430 + 100 * step.scrolled) << "move " << step.move;
    }
}

TEST(MoreFlow, AListShorterThanTheScreenDoesNotScroll) {
    Game game([](const std::string& root) { WriteMoreGames(root, Games(3, 100)); });
    OpenMore(game);
    CMoreScene* scene = MoreScene();
    ASSERT_NE(scene, nullptr);
    for (int move : {1, 3, -1}) {
        scene->Move(move);
        EXPECT_EQ(scene->GetScrollRows(), 0) << "move " << move;
    }
    game.host.drag(Point(60, 230), Point(60, 430), 4);
    EXPECT_EQ(scene->GetScrollRows(), 0);
    EXPECT_EQ(LabelY("Game 2"), 230);
}

TEST(MoreFlow, ATapOpensTheRowsLinkAndCountsIt) {
    Game game([](const std::string& root) { WriteMoreGames(root, Games(3, 100)); });
    OpenMore(game);
    game.host.tap(Point(300, 250));  // far right of row 2: the whole width counts
    EXPECT_EQ(game.sent(),
              (std::vector<std::string>{"@openurl@|https://games.test/2",
                                        "@analytics_event@|more,https://games.test/2,2"}));

    // Down 9 and back: still a tap.
    game.host.touchBegan(1, Point(60, 400));
    game.host.stepFrames(1);
    game.host.touchMoved(1, Point(60, 391));
    game.host.stepFrames(1);
    game.host.touchEnded(1, Point(60, 400));
    game.host.stepFrames(1);
    EXPECT_EQ(game.sent(),
              (std::vector<std::string>{"@openurl@|https://games.test/0",
                                        "@analytics_event@|more,https://games.test/0,0"}));

    // Down 10 and back to the same row: a drag, not a tap.
    game.host.touchBegan(1, Point(60, 400));
    game.host.stepFrames(1);
    game.host.touchMoved(1, Point(60, 390));
    game.host.stepFrames(1);
    EXPECT_EQ(LabelY("Game 0"), 420) << "the rows follow the finger";
    game.host.touchEnded(1, Point(60, 400));
    game.host.stepFrames(1);
    EXPECT_TRUE(game.sent().empty());
    EXPECT_EQ(LabelY("Game 0"), 430);

    // Below the last row nothing is claimed, and a tap there opens nothing.
    game.host.tap(Point(60, 100));
    EXPECT_TRUE(game.sent().empty());
}

TEST(MoreFlow, ARowWithoutItsIconIsSkippedAndTheNextClosesTheGap) {
    Game game([](const std::string& root) {
        WriteMoreGames(root, {{"First", "https://games.test/a", 80},
                              {"Lost", "https://games.test/b", 0},
                              {"Third", "https://games.test/c", 80}});
    });
    OpenMore(game);
    CMoreScene* scene = MoreScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetRowCount(), 2);
    EXPECT_EQ(scene->GetRowHeight(), 80);
    EXPECT_EQ(LabelY("Lost"), -1);
    EXPECT_EQ(LabelY("Third"), 480 - 80 - 40);
    game.host.tap(Point(60, 360));
    EXPECT_EQ(game.sent()[0], "@openurl@|https://games.test/c");
}

// No usable row in the storage folder: the list shipped with the game.
class MoreFallback : public ::testing::TestWithParam<bool> {};

TEST_P(MoreFallback, UsesTheShippedList) {
    const bool leaveUnusableList = GetParam();
    Game game([&](const std::string& root) {
        if (leaveUnusableList) WriteMoreGames(root, {{"Broken", "https://games.test/x", 0}});
    });
    OpenMore(game);
    CMoreScene* scene = MoreScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetRowCount(), 4);
    EXPECT_NE(LabelY("Marble Garden"), -1);
    EXPECT_EQ(LabelY("Broken"), -1);

    EXPECT_TRUE(game.host.key(plat::kKeyBack));
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CMainScene");
    EXPECT_EQ(game.count("effect play", "click"), 2) << "one for the menu button, one to close";
}

INSTANTIATE_TEST_SUITE_P(NoListOrNoIcons, MoreFallback, ::testing::Bool());

}  // namespace

// The picture preview played through the headless host: paging through a package four
// pictures at a time, a picture that cannot be read, and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CoreDriver.h"
#include "FileBytes.h"
#include "ImageFixtures.h"
#include "SceneGame.h"
#include "SceneTree.h"
#include "plat/graph/Sprite.h"
#include "plat/input/KeyDispatcher.h"
// The sprites' texture handles are destroyed inline.
#include "plat/render/Texture.h"
#include "scenes/PreviewNode.h"
#include "shell/Enviroment.h"
#include "shell/SceneMgr.h"
#include "state/GData.h"

namespace {

using plat::Point;
using namespace scenetest;

// Stands in for the download centre, which the preview closes to.
class ShopStandIn : public plat::Scene {};
// The callback argument is ignored, so this scene reports nothing back. The close tests only look
// at its class name.
plat::Scene* MakeShopStandIn(CSceneCallBack*) { return new ShopStandIn(); }

// The range label of the page shown ("  (5-8) / 24"); empty when there is none.
std::string Range() {
    // The first matching label in depth-first order wins, so the page shown must carry a single
    // label that starts with two spaces and a bracket.
    for (const std::string& text : Texts()) {
        if (text.rfind("  (", 0) == 0) return text;
    }
    return "";
}

// Through the mode selection (which makes the built-in package current) to the preview.
void OpenPreview(Game& game, const PackageInfo* package = nullptr) {
    // The game has to be on the main menu here. A tap only asks for the next scene, and the frame
    // stepped after it brings that scene up.
    game.host.tap(kPlay);
    game.host.stepFrames(1);
    // Set after the mode selection has run, because that scene makes the built-in package current
    // and would replace a package set earlier.
    if (package) CGData::Instance()->SetPackage(*package);
    // Goes straight to the preview by its scene code, without the scenes a player would pass on
    // the way.
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Preview, 0);
    game.host.stepFrames(1);
    // A failed assertion here returns from this helper alone; the calling test runs on and fails
    // at its own checks.
    ASSERT_EQ(game.scene(), "CPreviewScene");
}

// A copy of what a card showed at one moment, so it stays readable after the page has turned and
// the nodes have changed.
struct Card {
    Point at;
    int thumbnails;  // pictures on the card
    plat::Size thumbnail;
};

std::vector<Card> Cards() {
    std::vector<Card> out;
    for (CPreviewNode* node : InRunningScene<CPreviewNode>()) {
        // The thumbnails are the direct children of the card, so a picture that could not be read
        // leaves a count of 0 and a default size.
        Card card{node->getPosition(), int(node->getChildrenCount()), plat::Size()};
        if (!node->getChildren().empty())
            card.thumbnail = node->getChildren().front()->getContentSize();
        out.push_back(card);
    }
    return out;
}

// One game a process: each scale is a test of its own.
class PreviewPaging : public ::testing::TestWithParam<int> {};

TEST_P(PreviewPaging, PagesThroughTwentyFourPicturesFourAtATimeAndStartsOver) {
    {
        // The window grows with the scale. Card positions and picture sizes below are multiplied
        // by it, while the taps stay in design units: the first card is at (80, 350) at scale 1
        // and at (160, 700) at scale 2.
        const int scale = GetParam();
        Game game({}, 320 * scale, 480 * scale);
        OpenPreview(game);
        EXPECT_NE(std::find(Texts().begin(), Texts().end(), "builtin"), Texts().end());
        const float s = float(scale);
        const std::vector<Point> places = {
            {80 * s, 350 * s}, {240 * s, 350 * s}, {80 * s, 190 * s}, {240 * s, 190 * s}};
        // Counted after the preview is open, so clicks made on the way there do not enter the sum
        // below.
        const int clicks = game.count("effect play", "click");
        for (int page = 0; page <= 6; ++page) {
            // Six pages hold the 24 pictures, and the seventh round checks the wrap. Page 5 gives
            // 5 * 4 + 1 = 21, so "21-24"; page 6 gives 6 % 6 * 4 + 1 = 1, so "1-4" again.
            const int first = page % 6 * 4 + 1;
            EXPECT_EQ(Range(),
                      "  (" + std::to_string(first) + "-" + std::to_string(first + 3) + ") / 24")
                << "page " << page;
            const std::vector<Card> cards = Cards();
            ASSERT_EQ(cards.size(), 4u) << "page " << page;
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(cards[k].at, places[k]) << "card " << k;
                EXPECT_EQ(cards[k].thumbnails, 1) << "card " << k;
                // Half the picture: 300 x 300 at scale 1, 600 x 600 at scale 2.
                EXPECT_EQ(cards[k].thumbnail, plat::Size(150 * s, 150 * s)) << "card " << k;
            }
            game.host.tap(Point(160, 240));
        }
        // Seven rounds make seven taps; the last one turns the page after its checks are done.
        EXPECT_EQ(game.count("effect play", "click"), clicks + 7) << "every page turn clicks";
        EXPECT_EQ(game.scene(), "CPreviewScene");
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, PreviewPaging, ::testing::Values(1, 2));

TEST(PreviewFlow, ASixPicturePackageShowsTwoCardsOnItsLastPageAndAnUnreadablePictureNone) {
    const std::string self = "Brumo/" + driver::GameSettings().packageName + "/";
    Game game([&](const std::string& root) {
        // The red channel follows x, which stays below 200 and so fits a byte. The side of 200
        // gives the 100 x 100 thumbnail expected below.
        const auto picture = fixtures::makeJpeg(200, 200, [](int x, int) {
            return fixtures::Rgb{(unsigned char)x, 90, 160};
        });
        for (int i = 1; i <= 6; ++i) {
            std::filesystem::create_directories(root + self + "six");
            const std::string path = root + self + "six/" + std::to_string(i) + ".jpg";
            // Picture 2 exists but holds four bytes that are no JPEG, so it is the decoding that
            // fails and not the search for the file.
            if (i == 2) {
                WriteBytes(path, {'n', 'o', 'n', 'e'});
            } else {
                WriteBytes(path, picture);
            }
        }
    });
    PackageInfo six;
    six.name = "six";
    six.location = "";
    six.count = 6;
    OpenPreview(game, &six);

    EXPECT_EQ(Range(), "  (1-4) / 6");
    std::vector<Card> cards = Cards();
    // The unreadable picture keeps its card and its place; only the thumbnail on it is absent.
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0].thumbnails, 1);
    EXPECT_EQ(cards[0].thumbnail, plat::Size(100, 100));
    EXPECT_EQ(cards[1].thumbnails, 0) << "picture 2 cannot be read: an empty frame";
    EXPECT_EQ(cards[2].thumbnails, 1);
    EXPECT_EQ(cards[3].thumbnails, 1);

    game.host.tap(Point(160, 240));
    EXPECT_EQ(Range(), "  (5-6) / 6");
    // Read again, since the cards taken earlier describe the first page.
    cards = Cards();
    // Six pictures leave 6 - 4 = 2 for the second page. They take the first two places, and no
    // card of the full page remains.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].at, Point(80, 350));
    EXPECT_EQ(cards[1].at, Point(240, 350));
    EXPECT_EQ(cards[1].thumbnails, 1);

    game.host.tap(Point(160, 240));
    EXPECT_EQ(Range(), "  (1-4) / 6");
}

TEST(PreviewFlow, OnlyTouchesInsideTheDesignScreenTurnThePage) {
    Game game;
    OpenPreview(game);
    // Exactly on the right edge lies outside the design screen.
    const struct {
        Point at;
        const char* range;
    } taps[] = {{{320, 240}, "  (1-4) / 24"},
                {{319, 240}, "  (5-8) / 24"},
                {{0, 0}, "  (9-12) / 24"},
                {{160, 480}, "  (9-12) / 24"}};
    // The taps share one game, so each expected range builds on the one before. x = 320 and y =
    // 480 lie just outside and leave the page as it was, whereas 319 and 0 lie inside and turn it.
    for (const auto& tap : taps) {
        game.host.tap(tap.at);
        EXPECT_EQ(Range(), tap.range) << tap.at.x << ", " << tap.at.y;
    }
}

// The parameter is true for the back key and false for the close button.
class PreviewClose : public ::testing::TestWithParam<bool> {};

TEST_P(PreviewClose, ReturnsToTheDownloadCentre) {
    const bool backKey = GetParam();
    Game game;
    CSceneMgr::SetSceneFactory(CSceneMgr::kShop, &MakeShopStandIn);
    OpenPreview(game);
    // Throws away the pages reported on the way here, so that the last check sees what closing
    // reported.
    game.pages();
    if (backKey) {
        // The key press has to be reported as handled.
        EXPECT_TRUE(game.host.key(plat::kKeyBack));
    } else {
        game.host.tap(kClose);
    }
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "ShopStandIn");
    EXPECT_EQ(game.pages(), std::vector<std::string>{"shop"});
}

INSTANTIATE_TEST_SUITE_P(CloseButtonOrBackKey, PreviewClose, ::testing::Bool());

}  // namespace

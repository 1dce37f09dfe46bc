// The card grid of the package selection and the download centre: where each slot stands,
// how far the board scrolls, and which points lie on a card.
#include "scenes/CardBoard.h"

#include <gtest/gtest.h>

#include "plat/graph/Node.h"
#include "shell/Enviroment.h"

namespace {

// Columns are a whole third of the width and centres sit half a column and half a row in, both
// rounded down. At 640 wide, 640 / 3 = 213 and 213 / 2 = 106, so slot 2 stands at 106 + 2 * 213 =
// 532.
TEST(CardBoardTest, SlotCentresAtBothScales) {
    struct Case {
        int width, height, slot;
        float x, y;
    };
    // top and row height of the package selection: 480 - 20 and 115 design units.
    const Case cases[] = {
        {320, 480, 0, 53, 403},  {320, 480, 1, 159, 403}, {320, 480, 2, 265, 403},
        {320, 480, 3, 53, 288},  {320, 480, 4, 159, 288}, {320, 480, 7, 159, 173},
        {640, 960, 0, 106, 805}, {640, 960, 2, 532, 805}, {640, 960, 4, 319, 575},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " slot " + std::to_string(c.slot));
        // Must come before the ScaleByEnv calls below, whose results follow the screen size: the
        // row height is 115 at 320 wide and 230 at 640.
        CEnviroment::Instance()->SetScreenSize(c.width, c.height);
        const plat::Point p =
            cardboard::SlotCentre(c.slot, ScaleByEnv(480) - ScaleByEnv(20), ScaleByEnv(115));
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(CardBoardTest, ScrollLimitGrowsEveryTwoCardsAfterFive) {
    struct Case {
        int count, rows;
    };
    // The expected rows equal (count - 4) / 2 rounded down, but not below 0: 7 cards give 1, 24
    // give 10.
    const Case cases[] = {{0, 0}, {1, 0}, {4, 0}, {5, 0}, {6, 1}, {7, 1}, {8, 2}, {24, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(cardboard::ScrollLimit(c.count, 115), c.rows * 115);
    }
}

TEST(CardBoardTest, CardEdgesAreOnTheCard) {
    const plat::Point centre(100, 200);
    const plat::Size size(96, 96);
    struct Case {
        float x, y;
        bool on;
    };
    // Half of 96 is 48, so the card spans x 52 to 148 and y 152 to 248, with both ends included.
    const Case cases[] = {{100, 200, true},    {52, 152, true},      {148, 248, true},
                          {51.9f, 200, false}, {100, 248.1f, false}, {148.1f, 152, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(cardboard::IsOnCard(centre, size, plat::Point(c.x, c.y)), c.on);
    }
}

TEST(CardBoardTest, ClampKeepsYBetweenRestAndLimitAndLeavesX) {
    plat::Node* board = plat::Node::create();
    board->retain();
    // Each pair is the y set before the clamp and the y expected after it.
    const float ys[][2] = {{-40, 0}, {0, 0}, {60, 60}, {115, 115}, {300, 115}};
    for (const auto& y : ys) {
        board->setPosition(7, y[0]);
        cardboard::ClampBoard(board, 115);
        // EXPECT, unlike ASSERT, carries on after a failure, so the release below is still
        // reached.
        EXPECT_EQ(board->getPosition().x, 7);
        EXPECT_EQ(board->getPosition().y, y[1]) << "from " << y[0];
    }
    board->release();
}

}  // namespace

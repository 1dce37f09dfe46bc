/*
 * Checks a label that draws a number with a digit image: its text and size follow the value, and a
 * value it already holds is skipped.
 */
#include "ui/Label.h"

#include <climits>
#include <string>

#include "UiFixture.h"

namespace {

using LabelTest = uitest::UiTest;

CLabel* Digits(int value) { return CLabel::labelWithValue(value, "digit1.png", 10, 20, '.'); }

TEST_F(LabelTest, ShowsItsFirstValueAtOnce) {
    // INT_MIN gives the longest text, 11 characters with its minus sign, so that label must be 110
    // wide.
    for (int value : {0, 7, -12, 2024, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(value);
        CLabel* label = Digits(value);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(value));
        EXPECT_EQ(label->GetVal(), value);
        EXPECT_EQ(label->getAnchorPoint(), plat::Point(0.5f, 0.5f));
        EXPECT_EQ(label->getContentSize(),
                  plat::Size(10.0f * float(std::to_string(value).size()), 20));
    }
}

TEST_F(LabelTest, TheValueShownAlreadyLeavesTheStringAlone) {
    CLabel* label = Digits(5);
    ASSERT_NE(label, nullptr);
    // Plants a text that no value produces. It survives SetVal(5), which shows that an equal value
    // leaves the string untouched, and SetVal(6) then replaces it.
    label->setString("x");
    label->SetVal(5);
    EXPECT_EQ(label->getString(), "x");
    label->SetVal(6);
    EXPECT_EQ(label->getString(), "6");
    label->SetVal(-6);
    EXPECT_EQ(label->getString(), "-6");
    EXPECT_EQ(label->GetVal(), -6);
}

TEST_F(LabelTest, AMissingMapOrAnEmptyCellGivesNoLabel) {
    EXPECT_EQ(CLabel::labelWithValue(1, "no_such_digits.png", 10, 20, '.'), nullptr);
    EXPECT_EQ(CLabel::labelWithValue(1, "digit1.png", 0, 20, '.'), nullptr);
}

}  // namespace

/*
 * Checks that a progress bar shows its value as the left part of its fill. A bar is made from a
 * base name and a maximum: the frame numbered 1 is the background, shown by the bar itself, and
 * the frame numbered 2 is the fill, its only child. The tests set a value and let
 * uitest::ShowsLeftPart compare the piece of the frame shown and its place on the bar.
 */
#include "ui/ProgressBar.h"

#include <string>

#include "BarFill.h"
#include "UiFixture.h"
#include "foundation/FrameMgr.h"
#include "plat/graph/FrameCache.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/render/Texture.h"

namespace {

using ProgressBarTest = uitest::UiTest;

// Gives null unless the bar has exactly one child and that is a sprite; ShowsLeftPart turns the
// null into a failed check.
plat::Sprite* Fill(CProgressBar* bar) {
    return bar->getChildrenCount() == 1 ? dynamic_cast<plat::Sprite*>(bar->getChildren()[0])
                                        : nullptr;
}

plat::SpriteFrame* Frame(const char* name) { return CFrameMgr::Instance()->GetFrame(name); }

TEST_F(ProgressBarTest, ANewBarShowsItsBackgroundAndAnEmptyFill) {
    CProgressBar* bar = CProgressBar::CreateInstance("frameprogrossbar", 100);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isFrameDisplayed(Frame("frameprogrossbar1")));
    EXPECT_EQ(bar->getAnchorPoint(), plat::Point(0.5f, 0.5f));
    EXPECT_EQ(bar->GetVal(), 0);
    plat::Sprite* fill = Fill(bar);
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(uitest::ShowsLeftPart(fill, Frame("frameprogrossbar2"), 0));
}

TEST_F(ProgressBarTest, TheFillIsCutFromTheLeftInProportion) {
    struct Case {
        const char* base;
        int maximum;
        int value;
        float width;
    };
    // The width is the full width times value / maximum. With a fill 90 wide, 33 of 100 gives
    // 29.7; with one 200 wide, 3 of 7 gives 85.714287. ShowsLeftPart allows for rounding, about
    // 0.009 at a width of 90.
    const Case cases[] = {
        {"frameprogrossbar", 100, 0, 0},      {"frameprogrossbar", 100, 1, 0.9f},
        {"frameprogrossbar", 100, 50, 45},    {"frameprogrossbar", 100, 33, 29.7f},
        {"frameprogrossbar", 100, 99, 89.1f}, {"frameprogrossbar", 100, 100, 90},
        {"progressbar", 7, 3, 85.714287f},    {"progressbar", 7, 7, 200},
        {"progressbar", 1, 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + std::to_string(c.value) + "/" +
                     std::to_string(c.maximum));
        CProgressBar* bar = CProgressBar::CreateInstance(c.base, c.maximum);
        ASSERT_NE(bar, nullptr);
        bar->SetVal(c.value);
        EXPECT_EQ(bar->GetVal(), c.value);
        EXPECT_TRUE(
            uitest::ShowsLeftPart(Fill(bar), Frame((std::string(c.base) + "2").c_str()), c.width));
    }
}

// The host's percentage is outside data; drawn beyond its frame the fill would show the
// neighbouring atlas pixels.
TEST_F(ProgressBarTest, AValueBeyondTheEndsStaysWithinTheFrame) {
    CProgressBar* bar = CProgressBar::CreateInstance("frameprogrossbar", 100);
    ASSERT_NE(bar, nullptr);
    plat::Sprite* fill = Fill(bar);
    ASSERT_NE(fill, nullptr);
    // The value is kept as given and only the drawing is limited: 150 of 100 shows 90 units rather
    // than 135, and -5 shows none.
    bar->SetVal(150);
    EXPECT_EQ(bar->GetVal(), 150);
    EXPECT_TRUE(uitest::ShowsLeftPart(fill, Frame("frameprogrossbar2"), 90));
    bar->SetVal(-5);
    EXPECT_EQ(bar->GetVal(), -5);
    EXPECT_TRUE(uitest::ShowsLeftPart(fill, Frame("frameprogrossbar2"), 0));
}

TEST_F(ProgressBarTest, TheValueShownAlreadyChangesNothing) {
    CProgressBar* bar = CProgressBar::CreateInstance("frameprogrossbar", 100);
    ASSERT_NE(bar, nullptr);
    bar->SetVal(40);
    plat::Sprite* fill = Fill(bar);
    ASSERT_NE(fill, nullptr);
    // Moves the fill to a place that SetVal would not choose. It stays there when 40 is set again,
    // which shows that nothing was laid out anew, and 100 then puts it back with its centre at 90
    // / 2 = 45.
    fill->setPosition(1, 1);
    bar->SetVal(40);
    EXPECT_EQ(fill->getPosition(), plat::Point(1, 1));
    bar->SetVal(100);
    EXPECT_EQ(fill->getPosition(), plat::Point(45, 5));
}

TEST_F(ProgressBarTest, AMissingFrameOrAnEmptyRangeGivesNoBar) {
    // A background without a fill, beside the atlas's fill without a background.
    plat::SpriteFrame* back = Frame("frameprogrossbar1");
    // Registers the atlas's background under a new name, so "OnlyBack" has its frame 1 but no
    // frame 2.
    plat::FrameCache::instance().addSpriteFrame(
        plat::SpriteFrame::create(back->getTexture(), back->getRect()), "OnlyBack1.png");
    EXPECT_EQ(CProgressBar::CreateInstance("OnlyBack", 100), nullptr);
    EXPECT_EQ(CProgressBar::CreateInstance("packageframe", 100), nullptr);
    EXPECT_EQ(CProgressBar::CreateInstance("no_such_bar", 100), nullptr);
    // The maximum is the divisor of the proportion, so 0 leaves it undefined and a negative one
    // would turn it round.
    EXPECT_EQ(CProgressBar::CreateInstance("frameprogrossbar", 0), nullptr);
    EXPECT_EQ(CProgressBar::CreateInstance("frameprogrossbar", -100), nullptr);
}

}  // namespace

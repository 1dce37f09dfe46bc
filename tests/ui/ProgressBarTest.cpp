#include "ui/ProgressBar.h"

#include <string>

#include "UiFixture.h"
#include "foundation/FrameMgr.h"
#include "plat/graph/FrameCache.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/render/Texture.h"

namespace {

using ProgressBarTest = uitest::UiTest;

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
    const plat::Rect frame = Frame("frameprogrossbar2")->getRect();
    EXPECT_EQ(fill->getTexture(), Frame("frameprogrossbar2")->getTexture());
    EXPECT_EQ(fill->getTextureRect(), plat::Rect(frame.origin.x, frame.origin.y, 0, 10));
    EXPECT_EQ(fill->getPosition(), plat::Point(0, 5));
}

// The fill keeps its frame's origin and height and its left edge at the bar's left edge.
TEST_F(ProgressBarTest, TheFillIsCutFromTheLeftInProportion) {
    struct Case {
        const char* base;
        int maximum;
        int value;
        float width;
    };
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
        plat::Sprite* fill = Fill(bar);
        ASSERT_NE(fill, nullptr);
        const plat::Rect frame = Frame((std::string(c.base) + "2").c_str())->getRect();
        const plat::Rect shown = fill->getTextureRect();
        EXPECT_EQ(shown.origin, frame.origin);
        EXPECT_FLOAT_EQ(shown.size.width, c.width);
        EXPECT_EQ(shown.size.height, frame.size.height);
        EXPECT_FLOAT_EQ(fill->getPosition().x, c.width * 0.5f);
        EXPECT_EQ(fill->getPosition().y, frame.size.height * 0.5f);
        EXPECT_FLOAT_EQ(fill->boundingBox().minX(), 0);
        EXPECT_FLOAT_EQ(fill->boundingBox().maxX(), c.width);
    }
}

// The host's percentage is outside data; drawn beyond its frame the fill would show the
// neighbouring atlas pixels.
TEST_F(ProgressBarTest, AValueBeyondTheEndsStaysWithinTheFrame) {
    CProgressBar* bar = CProgressBar::CreateInstance("frameprogrossbar", 100);
    ASSERT_NE(bar, nullptr);
    plat::Sprite* fill = Fill(bar);
    ASSERT_NE(fill, nullptr);
    bar->SetVal(150);
    EXPECT_EQ(bar->GetVal(), 150);
    EXPECT_EQ(fill->getTextureRect().size.width, 90);
    EXPECT_EQ(fill->getPosition(), plat::Point(45, 5));
    bar->SetVal(-5);
    EXPECT_EQ(bar->GetVal(), -5);
    EXPECT_EQ(fill->getTextureRect().size.width, 0);
    EXPECT_EQ(fill->getPosition(), plat::Point(0, 5));
}

TEST_F(ProgressBarTest, TheValueShownAlreadyChangesNothing) {
    CProgressBar* bar = CProgressBar::CreateInstance("frameprogrossbar", 100);
    ASSERT_NE(bar, nullptr);
    bar->SetVal(40);
    plat::Sprite* fill = Fill(bar);
    ASSERT_NE(fill, nullptr);
    fill->setPosition(1, 1);
    bar->SetVal(40);
    EXPECT_EQ(fill->getPosition(), plat::Point(1, 1));
    bar->SetVal(100);
    EXPECT_EQ(fill->getPosition(), plat::Point(45, 5));
}

TEST_F(ProgressBarTest, AMissingFrameOrAnEmptyRangeGivesNoBar) {
    // A background without a fill, beside the atlas's fill without a background.
    plat::SpriteFrame* back = Frame("frameprogrossbar1");
    plat::FrameCache::instance().addSpriteFrame(
        plat::SpriteFrame::create(back->getTexture(), back->getRect()), "OnlyBack1.png");
    EXPECT_EQ(CProgressBar::CreateInstance("OnlyBack", 100), nullptr);
    EXPECT_EQ(CProgressBar::CreateInstance("packageframe", 100), nullptr);
    EXPECT_EQ(CProgressBar::CreateInstance("no_such_bar", 100), nullptr);
    EXPECT_EQ(CProgressBar::CreateInstance("frameprogrossbar", 0), nullptr);
    EXPECT_EQ(CProgressBar::CreateInstance("frameprogrossbar", -100), nullptr);
}

}  // namespace

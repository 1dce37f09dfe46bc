#include "ui/SliderBar.h"

#include <optional>
#include <string>
#include <vector>

#include "BarFill.h"
#include "UiFixture.h"
#include "foundation/FrameMgr.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/input/TargetedTouchDelegate.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/render/Texture.h"

namespace {

using plat::Point;

// Routes touches to its slider the way the level settings do: the slider is asked first
// about every began touch, and gets the rest of a touch while it tracks one. The owner
// claims whatever the slider leaves and reads the slider's value after each touch event it
// forwarded.
class SliderOwner : public plat::TargetedTouchDelegate {
public:
    explicit SliderOwner(CSliderBar* owned) : slider(owned), last(owned->GetVal()) {
        plat::TouchDispatcher::instance().addTargetedDelegate(this, 0, true);
    }
    ~SliderOwner() override { plat::TouchDispatcher::instance().removeDelegate(this); }

    bool touchBegan(plat::Touch* touch) override {
        if (slider->TouchBegan(touch)) return true;
        ++ownTouches;
        return true;
    }
    void touchMoved(plat::Touch* touch) override {
        if (!slider->IsMyTouchEvent()) return;
        slider->TouchMoved(touch);
        ReadValue();
    }
    void touchEnded(plat::Touch* touch) override {
        if (!slider->IsMyTouchEvent()) return;
        slider->TouchEnded(touch);
        ReadValue();
    }
    void touchCancelled(plat::Touch* touch) override {
        if (slider->IsMyTouchEvent()) slider->TouchCancelled(touch);
    }

    // Each new value the owner found, in order.
    std::vector<int> changes;
    // Touches the slider did not claim.
    int ownTouches = 0;

private:
    void ReadValue() {
        if (slider->GetVal() == last) return;
        last = slider->GetVal();
        changes.push_back(last);
    }

    CSliderBar* slider;
    int last;
};

// The slider where the level settings put it: at (160, 165) the 200 x 12 track spans
// x 60 .. 260 and y 159 .. 171, and the 20 x 20 knob is centred on the track's left end at
// the minimum.
class SliderBarTest : public uitest::UiTest {
protected:
    CSliderBar* Make(int minimum, int maximum, Point at = Point(160, 165)) {
        owner.reset();
        slider.reset(CSliderBar::CreateInstance(minimum, maximum));
        if (!slider) return nullptr;
        slider->setPosition(at);
        owner.emplace(slider.get());
        return slider.get();
    }
    plat::Sprite* Fill() const { return Child(0); }
    plat::Sprite* Knob() const { return Child(1); }
    static plat::SpriteFrame* Frame(const char* name) {
        return CFrameMgr::Instance()->GetFrame(name);
    }
    bool KnobHeld() const { return Knob()->isFrameDisplayed(Frame("progressmark2")); }
    bool KnobReleased() const { return Knob()->isFrameDisplayed(Frame("progressmark1")); }

    static void Down(Point p, int id = 1) {
        plat::TouchDispatcher::instance().handleTouchBegan(id, p);
    }
    static void Move(Point p, int id = 1) {
        plat::TouchDispatcher::instance().handleTouchMoved(id, p);
    }
    static void Up(Point p, int id = 1) {
        plat::TouchDispatcher::instance().handleTouchEnded(id, p);
    }
    static void Cancel(Point p, int id = 1) {
        plat::TouchDispatcher::instance().handleTouchCancelled(id, p);
    }

    plat::RefPtr<CSliderBar> slider;
    std::optional<SliderOwner> owner;

private:
    plat::Sprite* Child(std::size_t i) const {
        // The fill is added before the knob, so the knob is drawn over it.
        if (slider->getChildrenCount() != 2) return nullptr;
        return dynamic_cast<plat::Sprite*>(slider->getChildren()[i]);
    }
};

std::string Trace(const std::vector<Point>& path) {
    std::string text;
    for (const Point& p : path)
        text += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    return text;
}

TEST_F(SliderBarTest, ANewSliderShowsItsMinimumAtTheLeftEnd) {
    ASSERT_NE(Make(3, 8), nullptr);
    EXPECT_EQ(slider->GetVal(), 3);
    EXPECT_TRUE(slider->isFrameDisplayed(Frame("progressbar1")));
    EXPECT_EQ(slider->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_FALSE(slider->IsMyTouchEvent());
    EXPECT_TRUE(uitest::ShowsLeftPart(Fill(), Frame("progressbar2"), 0));
    EXPECT_TRUE(KnobReleased());
    EXPECT_EQ(Knob()->getPosition(), Point(0, 6));
}

TEST_F(SliderBarTest, TheKnobAndTheFillShowTheValue) {
    struct Case {
        int minimum, maximum, value;
        int shown;
        float x;  // the knob's centre and the fill's right end, in the track's points
    };
    const Case cases[] = {
        {0, 5, 0, 0, 0},
        {0, 5, 1, 1, 40},
        {0, 5, 4, 4, 160},
        {0, 5, 5, 5, 200},
        {3, 8, 5, 5, 80},
        {0, 15, 7, 7, 93.333336f},
        // Out of range (a damaged stored size index): the nearest end.
        {0, 5, -3, 0, 0},
        {0, 5, 9, 5, 200},
        {3, 8, 0, 3, 0},
        // A single step has no travel and must not divide by its empty range.
        {4, 4, 4, 4, 0},
        {4, 4, 10, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum) + " set to " +
                     std::to_string(c.value));
        ASSERT_NE(Make(c.minimum, c.maximum), nullptr);
        slider->SetVal(c.value);
        EXPECT_EQ(slider->GetVal(), c.shown);
        EXPECT_FLOAT_EQ(Knob()->getPosition().x, c.x);
        EXPECT_EQ(Knob()->getPosition().y, 6);
        EXPECT_TRUE(uitest::ShowsLeftPart(Fill(), Frame("progressbar2"), c.x));
    }
}

TEST_F(SliderBarTest, TheValueShownAlreadyChangesNothing) {
    ASSERT_NE(Make(0, 5), nullptr);
    slider->SetVal(5);
    Knob()->setPosition(1, 1);
    slider->SetVal(5);
    slider->SetVal(7);  // clamped to the 5 shown
    EXPECT_EQ(Knob()->getPosition(), Point(1, 1));
    slider->SetVal(2);
    EXPECT_EQ(Knob()->getPosition(), Point(80, 6));
}

TEST_F(SliderBarTest, AnEmptyRangeGivesNoSlider) {
    EXPECT_EQ(CSliderBar::CreateInstance(5, 4), nullptr);
}

// Where a press lands decides what it holds.
TEST_F(SliderBarTest, APressHoldsTheKnobOrTheTrackOrNothing) {
    enum Held { kKnob, kTrack, kNothing };
    struct Case {
        const char* what;
        int value;
        Point at;
        Held held;
    };
    const Case cases[] = {
        {"the knob's centre", 0, Point(60, 165), kKnob},
        {"the knob's corner", 0, Point(50, 155), kKnob},
        {"the knob beyond the track's end", 5, Point(269, 174), kKnob},
        {"just left of the knob", 0, Point(49, 165), kNothing},
        {"the track beside the knob", 0, Point(71, 165), kTrack},
        {"the track's corner", 0, Point(260, 171), kTrack},
        {"right of the track", 0, Point(261, 165), kNothing},
        {"under the track", 0, Point(160, 158), kNothing},
        {"over the track", 0, Point(160, 172), kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Make(0, 5), nullptr);
        slider->SetVal(c.value);
        Down(c.at);
        EXPECT_EQ(slider->IsMyTouchEvent(), c.held != kNothing);
        EXPECT_EQ(owner->ownTouches, c.held == kNothing ? 1 : 0);
        EXPECT_EQ(KnobHeld(), c.held == kKnob);
        EXPECT_EQ(KnobReleased(), c.held != kKnob);
        Up(c.at);
        EXPECT_FALSE(slider->IsMyTouchEvent());
        EXPECT_TRUE(KnobReleased());
    }
}

TEST_F(SliderBarTest, TheDraggedKnobSnapsToTheNearestStep) {
    struct Case {
        int minimum, maximum;
        std::vector<Point> moves;
        int value;
    };
    const Case cases[] = {
        {0, 5, {Point(210, 165)}, 4},                   // 75 % of the track is 3.75 steps
        {0, 5, {Point(300, 165)}, 5},                   // beyond the right end
        {0, 5, {Point(10, 165)}, 0},                    // beyond the left end: -0.75 truncates to 0
        {0, 5, {Point(0, 165)}, 0},                     // -1 step, clamped
        {0, 5, {Point(79, 165)}, 0},                    // 0.475 steps
        {0, 5, {Point(80, 165)}, 1},                    // half a step rounds up
        {0, 5, {Point(160, 165)}, 3},                   // 2.5 steps
        {0, 5, {Point(260, 165)}, 5},                   // the right end
        {0, 5, {Point(210, 300)}, 4},                   // only x counts while the knob is held
        {0, 5, {Point(260, 165), Point(100, 165)}, 1},  // the last move counts
        // Out of the design screen the last point inside it counts.
        {0, 5, {Point(210, 165), Point(330, 165)}, 4},
        {3, 8, {Point(210, 165)}, 7},
        {0, 3, {Point(130, 165)}, 1},  // 1.05 steps
        {0, 3, {Point(160, 165)}, 2},  // 1.5 steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum) + " to " +
                     Trace(c.moves));
        ASSERT_NE(Make(c.minimum, c.maximum), nullptr);
        Down(Point(60, 165));
        for (const Point& p : c.moves) Move(p);
        EXPECT_EQ(slider->GetVal(), c.value);
        EXPECT_TRUE(KnobHeld());
        Up(Point(150, 300));
        EXPECT_EQ(slider->GetVal(), c.value);
        EXPECT_TRUE(KnobReleased());
        EXPECT_FALSE(slider->IsMyTouchEvent());
    }
}

TEST_F(SliderBarTest, TheOwnerSeesEveryStepTheKnobPasses) {
    ASSERT_NE(Make(0, 5), nullptr);
    Down(Point(60, 165));
    for (int x = 70; x <= 260; x += 10) Move(Point(float(x), 165));
    for (int x = 250; x >= 60; x -= 10) Move(Point(float(x), 165));
    Up(Point(60, 165));
    EXPECT_EQ(owner->changes, (std::vector<int>{1, 2, 3, 4, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(owner->ownTouches, 0);
}

// A touch that began on the track moves nothing until it ends; then the step nearest to
// where it was last recorded is taken, if that is on the track. The first point of a path
// is the press, the last the release, the others moves.
TEST_F(SliderBarTest, ATouchOnTheTrackJumpsToItsStepOnRelease) {
    struct Case {
        const char* what;
        int minimum, maximum, value;
        std::vector<Point> path;
        int after;
    };
    const Case cases[] = {
        {"a tap in the middle", 0, 5, 0, {Point(160, 165), Point(160, 165)}, 3},
        {"half a step rounds up", 0, 5, 5, {Point(80, 165), Point(80, 165)}, 1},
        {"just under half a step", 0, 5, 5, {Point(79, 165), Point(79, 165)}, 0},
        {"the bottom left corner", 0, 5, 5, {Point(60, 159), Point(60, 159)}, 0},
        {"the top right corner", 0, 5, 0, {Point(260, 171), Point(260, 171)}, 5},
        {"from the minimum", 3, 8, 3, {Point(160, 165), Point(160, 165)}, 6},
        {"the release point is not recorded", 0, 5, 0, {Point(160, 165), Point(240, 165)}, 3},
        {"the last move counts", 0, 5, 0, {Point(160, 165), Point(200, 165), Point(240, 165)}, 4},
        {"last seen off the track",
         0,
         5,
         0,
         {Point(160, 165), Point(200, 200), Point(200, 165)},
         0},
        {"back on the track",
         0,
         5,
         0,
         {Point(160, 165), Point(200, 200), Point(100, 165), Point(0, 0)},
         1},
        {"off the screen keeps the last point inside",
         0,
         5,
         0,
         {Point(160, 165), Point(200, 165), Point(330, 165), Point(330, 165)},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Make(c.minimum, c.maximum), nullptr);
        slider->SetVal(c.value);
        Down(c.path.front());
        ASSERT_TRUE(slider->IsMyTouchEvent());
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
            Move(c.path[i]);
            EXPECT_EQ(slider->GetVal(), c.value);
        }
        EXPECT_TRUE(KnobReleased());
        Up(c.path.back());
        EXPECT_EQ(slider->GetVal(), c.after);
        EXPECT_FALSE(slider->IsMyTouchEvent());
    }
}

TEST_F(SliderBarTest, ATouchOutsideTheDesignScreenIsNotClaimed) {
    // The track spans x 150 .. 350, beyond the screen's right edge at 320.
    ASSERT_NE(Make(0, 5, Point(250, 100)), nullptr);
    Down(Point(320, 100));
    EXPECT_FALSE(slider->IsMyTouchEvent());
    EXPECT_EQ(owner->ownTouches, 1);
    Up(Point(320, 100));
    Down(Point(319, 100));
    EXPECT_TRUE(slider->IsMyTouchEvent());
    Up(Point(319, 100));
    EXPECT_EQ(slider->GetVal(), 4);  // 4.2 steps
}

TEST_F(SliderBarTest, CancellingKeepsTheValueAndReleasesTheKnob) {
    ASSERT_NE(Make(0, 5), nullptr);
    Down(Point(60, 165));
    Move(Point(210, 165));
    Cancel(Point(210, 165));
    EXPECT_EQ(slider->GetVal(), 4);
    EXPECT_TRUE(KnobReleased());
    EXPECT_FALSE(slider->IsMyTouchEvent());

    // A cancelled touch on the track does not jump.
    Down(Point(100, 165));
    Cancel(Point(100, 165));
    EXPECT_EQ(slider->GetVal(), 4);
    EXPECT_FALSE(slider->IsMyTouchEvent());
}

// The record follows one touch: a second finger takes it over, and the knob the first one
// held must not stay pressed.
TEST_F(SliderBarTest, ASecondFingerReleasesTheHeldKnob) {
    ASSERT_NE(Make(0, 5), nullptr);
    Down(Point(60, 165), 1);
    ASSERT_TRUE(KnobHeld());
    Down(Point(160, 300), 2);
    EXPECT_TRUE(KnobReleased());
    EXPECT_FALSE(slider->IsMyTouchEvent());
    EXPECT_EQ(owner->ownTouches, 1);
    Move(Point(210, 165), 1);
    EXPECT_EQ(slider->GetVal(), 0);
    Up(Point(210, 165), 1);
    Up(Point(160, 300), 2);

    Down(Point(60, 165), 1);
    ASSERT_TRUE(KnobHeld());
    Down(Point(160, 165), 2);
    EXPECT_TRUE(KnobReleased());
    EXPECT_TRUE(slider->IsMyTouchEvent());
    // Moves of either finger are recorded, so the first finger's move is where the second
    // one's tap lands.
    Move(Point(210, 165), 1);
    EXPECT_EQ(slider->GetVal(), 0);
    Up(Point(160, 165), 2);
    EXPECT_EQ(slider->GetVal(), 4);
}

}  // namespace

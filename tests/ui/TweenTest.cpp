/*
 * Exercises the tweens and the confetti burst on a node in a running scene, stepping frames by
 * hand so that states in the middle of a motion can be inspected. The tests cover easing,
 * finishing early, the switch that turns motion off, and the burst's removal and bounds. That
 * switch lives in the game world the fixture makes anew for each test, so a test may leave it off
 * without affecting the next.
 */
#include "ui/Tween.h"

#include "UiFixture.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "shell/GameWorld.h"
#include "ui/Confetti.h"

namespace {

using plat::Point;

class TweenTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = plat::Scene::create();
        plat::Director::instance().runWithScene(scene);
        node = plat::Node::create();
        scene->addChild(node);
        // Rounds to exactly one frame, so the scene has entered before a test starts a tween.
        frames(1 / 60.0f);
    }
    plat::Scene* scene = nullptr;
    plat::Node* node = nullptr;
};

TEST_F(TweenTest, AGlideEasesIntoPlaceAndASecondGlideFinishesTheFirstAtOnce) {
    Tween::Glide(node, Point(120, 0));
    frames(Tween::kGlideSeconds / 2);
    // Linear motion would stand at about 60 here, half of 120, so a larger value shows that the
    // glide is quick at first and slows towards its end.
    const float halfway = node->getPosition().x;
    EXPECT_GT(halfway, 60) << "eased: more than half the way in half the time";
    EXPECT_LT(halfway, 120);

    // The target differs from the first only in y. An x of exactly 120 right after the call, with
    // no frame run, can therefore only come from the first glide being completed rather than
    // dropped where it was.
    Tween::Glide(node, Point(120, 60));
    EXPECT_EQ(node->getPosition(), Point(120, 0)) << "the first glide jumped to its end";
    frames(Tween::kGlideSeconds + 0.05f);
    EXPECT_EQ(node->getPosition(), Point(120, 60));
    EXPECT_EQ(node->numberOfRunningActions(), 0u) << "an ended tween keeps nothing running";
}

TEST_F(TweenTest, FinishBringsEveryKindToItsEndAndRunsTheDoneCallback) {
    int done = 0;
    // A scale other than 1, so that a pulse that ended at a fixed 1 instead of the starting scale
    // would be noticed.
    node->setScale(2);
    Tween::Glide(node, Point(40, 40));
    Tween::Turn(node, 90);
    Tween::Fade(node, 0, Tween::kFadeSeconds, [&] { ++done; });
    Tween::Pulse(node, 1.5f, 0.3f);
    // Three frames: all four tweens are under way and none is due to end, so the end values
    // checked below come from Finish.
    frames(0.05f);
    EXPECT_EQ(done, 0);
    Tween::Finish(node);
    EXPECT_EQ(node->getPosition(), Point(40, 40));
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getScale(), 2) << "a pulse ends where it started";
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Runs past the time the tweens would have taken, to show that the callback is not made a
    // second time.
    frames(0.5f);
    EXPECT_EQ(done, 1);
}

// Two ways lead to the same result: the first pass has tweens off with a duration of 1 s, the
// second has them on with a duration of 0. No frame runs in either, so each end value and the
// callback must be in place when the call returns.
TEST_F(TweenTest, OffOrWithoutTimeEveryTweenAppliesItsEndBeforeReturning) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "zero seconds" : "tweens off");
        Tween::SetEnabled(enabled);
        const float seconds = enabled ? 0 : 1;
        int done = 0;
        Tween::Glide(node, Point(7, 9), seconds);
        Tween::Turn(node, 180, seconds);
        Tween::Scale(node, 0.5f, seconds);
        Tween::Fade(node, 30, seconds, [&] { ++done; });
        Tween::Pulse(node, 2, seconds);
        EXPECT_EQ(node->getPosition(), Point(7, 9));
        EXPECT_FLOAT_EQ(node->getRotation(), 180);
        EXPECT_FLOAT_EQ(node->getScale(), 0.5f);
        EXPECT_EQ(node->getOpacity(), 30);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        // Puts the node back so that the second pass has to move it again to reach (7, 9).
        node->setPosition(0, 0);
    }
}

TEST_F(TweenTest, TheSwitchBelongsToTheGameWorld) {
    EXPECT_TRUE(Tween::Enabled());
    Tween::SetEnabled(false);
    {
        // While it lives, this inner world is the one the switch is read from. When the block
        // ends, the outer world is current again with its switch still off.
        CGameWorld other;
        EXPECT_TRUE(Tween::Enabled()) << "a new world starts with motion on";
    }
    EXPECT_FALSE(Tween::Enabled());
}

TEST_F(TweenTest, ConfettiBurstsAboveTheBoardAndRemovesItselfSoDrawingStops) {
    // The scene already holds the fixture's node, so the burst is measured against this count and
    // not against zero.
    const std::size_t before = scene->getChildrenCount();
    Confetti::Burst(scene, plat::Rect(0, 0, 320, 320), 9);
    ASSERT_EQ(scene->getChildrenCount(), before + 1);
    plat::Node* burst = scene->getChildren().back();
    EXPECT_EQ(burst->getZOrder(), 9);
    EXPECT_GT(burst->getChildrenCount(), 10u);
    frames(Confetti::kSeconds / 2);
    EXPECT_EQ(scene->getChildrenCount(), before + 1) << "still flying half way through";
    frames(Confetti::kSeconds / 2 + 0.1f);
    EXPECT_EQ(scene->getChildrenCount(), before);
    EXPECT_FALSE(plat::Director::instance().getActionManager().hasRunningActions())
        << "nothing left that keeps the screen redrawing";

    Tween::SetEnabled(false);
    Confetti::Burst(scene, plat::Rect(0, 0, 320, 320), 9);
    EXPECT_EQ(scene->getChildrenCount(), before) << "no confetti without motion";
}

// The flakes fly over the area they are given and never past its edge, where a board as wide
// as the screen would have them cut off: a square board, a wide flat strip, a tall narrow one.
TEST_F(TweenTest, EveryConfettiFlakeStaysWhollyOverItsArea) {
    const plat::Rect areas[] = {plat::Rect(10, 90, 300, 300), plat::Rect(0, 0, 320, 120),
                                plat::Rect(40, 20, 120, 400)};
    for (const plat::Rect& area : areas) {
        SCOPED_TRACE(testing::Message() << area.origin.x << ", " << area.origin.y << ", "
                                        << area.size.width << " x " << area.size.height);
        Confetti::Burst(scene, area, 9);
        plat::Node* burst = scene->getChildren().back();
        ASSERT_GT(burst->getChildrenCount(), 10u);
        // The burst removes itself from the scene when it is done. This reference keeps it valid
        // for the loop, whatever frame that happens on.
        plat::RefPtr<plat::Node> keep(burst);
        int outside = 0;
        for (int frame = 0; frame < int(Confetti::kSeconds * 60) - 1; ++frame) {
            for (const plat::Node* flake : burst->getChildren()) {
                const plat::Rect box = flake->boundingBox();
                const float slack = 0.01f;
                // Adds at most 1 per flake and frame, even when a box crosses two edges. The slack
                // absorbs float rounding at the edge.
                outside += box.minX() < area.minX() - slack || box.maxX() > area.maxX() + slack ||
                           box.minY() < area.minY() - slack || box.maxY() > area.maxY() + slack;
            }
            frames(1 / 60.0f);
        }
        EXPECT_EQ(outside, 0) << "flakes seen past the area's edge, counted once a frame";
        // Lets this burst run out and leave the scene before the next area gets its own.
        frames(0.2f);
    }
}

}  // namespace

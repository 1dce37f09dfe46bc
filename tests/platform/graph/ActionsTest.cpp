/*
 * Checks the actions by running them on nodes of a running scene and reading the node's state
 * after frames of chosen length. runAction hands an action to its node, frame(dt) moves it on by
 * dt, and an action that has reached its end is taken off the node. Combined actions such as
 * Sequence and Spawn pass the time on to their parts. StopHook notes in the journal when it is
 * stopped, which shows whether a sequence got to its end.
 */
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "Probes.h"
#include "plat/graph/Actions.h"

using namespace graphtest;
using plat::Point;

class ActionsTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        journal().clear();
        scene_ = plat::Scene::create();
        plat::Director::instance().runWithScene(scene_);
        node_ = plat::Node::create();
        scene_->addChild(node_);
    }
    // Both are plain pointers: the director keeps the scene and the scene keeps the node. They
    // outlast the frames of a test, but a test that removes node_ has to retain it first.
    plat::Scene* scene_ = nullptr;
    plat::Node* node_ = nullptr;
};

TEST_F(ActionsTest, FadesMovesAndScalesAdvanceByFrameTime) {
    // dt is the length of one frame; the other fields are what is expected after it, with the time
    // of all earlier frames added up.
    struct Sample {
        float dt;
        int opacityIn, opacityOut;
        float x, scale;
    };
    plat::Node* fadingIn = plat::Node::create();
    plat::Node* fadingOut = plat::Node::create();
    scene_->addChild(fadingIn);
    scene_->addChild(fadingOut);
    node_->setPosition(10, 20);
    node_->setScale(1);
    fadingIn->runAction(plat::FadeIn::create(1));
    fadingOut->runAction(plat::FadeOut::create(1));
    node_->runAction(plat::MoveTo::create(2, Point(110, 20)));
    node_->runAction(plat::ScaleTo::create(0.5f, 3));
    // The move covers 100 in 2 s from x = 10. After 0.25 s that is 22.5, after 0.5 s 35 and after
    // 1 s 60. The scale goes from 1 to 3 in 0.5 s, so it is 2 after the first quarter second.
    const Sample samples[] = {
        {0, 0, 255, 10, 1},          // a frame of no time applies the start
        {0.25f, 64, 191, 22.5f, 2},  // quarter of the fades, half of the scale
        {0.25f, 128, 128, 35, 3},   {0.5f, 255, 0, 60, 3},  // fades and scale are done and stay
        {5, 255, 0, 110, 3},  // a long frame ends the move exactly at its target
    };
    for (const Sample& s : samples) {
        frame(s.dt);
        SCOPED_TRACE(::testing::Message() << "after a frame of " << s.dt);
        // Opacity is a whole number, and a quarter of 255 is 63.75, hence the tolerance of 1.
        EXPECT_NEAR(fadingIn->getOpacity(), s.opacityIn, 1);
        EXPECT_NEAR(fadingOut->getOpacity(), s.opacityOut, 1);
        EXPECT_NEAR(node_->getPosition().x, s.x, 1e-3);
        EXPECT_FLOAT_EQ(node_->getPosition().y, 20);
        EXPECT_NEAR(node_->getScaleX(), s.scale, 1e-4);
        EXPECT_NEAR(node_->getScaleY(), s.scale, 1e-4);
    }
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    EXPECT_EQ(fadingIn->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ZeroDurationHookAtTheEndOfASequenceStopsWhenTheSequenceEnds) {
    node_->runAction(plat::Sequence::create(plat::FadeIn::create(0.5f), StopHook::create("shown")));
    frame(0.25f);
    EXPECT_FALSE(noted("shown stopped"));
    // This makes 0.45 s of the 0.5 s fade, so the hook is still waiting. The next frame reaches
    // 0.55 s and ends the fade and the hook together.
    frame(0.2f);
    EXPECT_FALSE(noted("shown stopped"));
    frame(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"shown stopped"}));
    EXPECT_EQ(node_->getOpacity(), 255);
    // The finished sequence is off the node, so a further frame cannot stop the hook a second
    // time.
    frame(1);
    EXPECT_EQ(journal().size(), 1u);  // exactly once
}

TEST_F(ActionsTest, CallFuncRunsWhenItsSequenceEndsAndMayRemoveItsNode) {
    int calls = 0;
    // The callback takes the node out of the scene and with that drops the scene's reference. This
    // one keeps node_ valid for the checks that follow, until the release at the end.
    node_->retain();
    node_->runAction(plat::Sequence::create(
        plat::FadeOut::create(0.3f), plat::CallFunc::create([&] {
            ++calls;
            node_->removeFromParent();  // a handler that takes its own node away
        })));
    frame(0.2f);
    EXPECT_EQ(calls, 0);
    // At 0.4 s the 0.3 s fade is over. It reaches opacity 0 although the callback removes the node
    // within the same frame.
    frame(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->getParent(), nullptr);
    EXPECT_EQ(node_->getOpacity(), 0);
    frame(0.2f);
    EXPECT_EQ(calls, 1);
    node_->release();
}

TEST_F(ActionsTest, SequenceHandsOverBetweenItsActionsWithinOneFrame) {
    node_->runAction(plat::Sequence::create(plat::MoveTo::create(1, Point(100, 0)),
                                            plat::MoveTo::create(1, Point(100, 100))));
    frame(0.5f);
    EXPECT_NEAR(node_->getPosition().x, 50, 1e-3);
    // 1.5 s have passed: the first move takes its remaining 0.5 s, and the other 0.5 s of this
    // frame goes to the second. If the rest were lost, y would still be 0.
    frame(1);  // ends the first move and takes the second half way
    EXPECT_NEAR(node_->getPosition().x, 100, 1e-3);
    EXPECT_NEAR(node_->getPosition().y, 50, 1e-3);
    frame(0.5f);
    EXPECT_EQ(node_->getPosition(), Point(100, 100));
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, StoppingAnActionLeavesTheNodeWhereItIs) {
    plat::Action* move = node_->runAction(plat::MoveTo::create(1, Point(100, 0)));
    node_->runAction(
        plat::Sequence::create(plat::MoveTo::create(1, Point(0, 100)), StopHook::create("never")));
    frame(0.5f);
    // Stops one action by the pointer that runAction returned; the sequence on the same node keeps
    // running.
    node_->stopAction(move);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    node_->stopAllActions();
    // The sequence needed only another 0.5 s, so this frame would have ended it and its hook had
    // it still been there.
    frame(1);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    EXPECT_FALSE(noted("never stopped"));
}

TEST_F(ActionsTest, NullPartsGiveNoSequence) {
    // A missing part at either place gives null for the whole sequence, not a shorter one, so the
    // caller has to check the result.
    EXPECT_EQ(plat::Sequence::create(nullptr, plat::FadeIn::create(1)), nullptr);
    EXPECT_EQ(plat::Sequence::create(plat::FadeIn::create(1), nullptr), nullptr);
}

TEST_F(ActionsTest, FadeToRotateToEaseOutSpawnAndDelayFollowTheirCurves) {
    struct Sample {
        float dt;
        int opacity;
        float rotation, eased, spawnX, spawnScale;
    };
    plat::Node* fading = plat::Node::create();
    plat::Node* turning = plat::Node::create();
    plat::Node* eased = plat::Node::create();
    plat::Node* spawned = plat::Node::create();
    for (plat::Node* n : {fading, turning, eased, spawned}) scene_->addChild(n);
    fading->setOpacity(200);
    fading->runAction(plat::FadeTo::create(1, 100));
    // From 270 to 0 the short way is a quarter turn forward, through 360.
    turning->setRotation(270);
    // Half way through the quarter turn the rotation is 270 + 45 = 315. At the end the node holds
    // the target 0 as given, not the equal angle 360.
    turning->runAction(plat::RotateTo::create(1, 0));
    eased->runAction(plat::EaseOut::create(plat::MoveTo::create(1, Point(100, 0))));
    // The parts run side by side, each for its own time: after 0.5 s the scale has reached 3 while
    // the move is at 50 and goes on.
    spawned->runAction(plat::Spawn::create(plat::MoveTo::create(1, Point(100, 0)),
                                           plat::ScaleTo::create(0.5f, 3)));
    // The delay ends at 0.75 s, inside the second frame. A fade of no duration then applies its
    // target at once, so opacity is 10 by the end of that frame.
    node_->runAction(
        plat::Sequence::create(plat::DelayTime::create(0.75f), plat::FadeTo::create(0, 10)));
    const Sample samples[] = {
        {0.5f, 150, 315, 75, 50, 3},  // eased: 1 - (1 - 0.5)^2 of the way
        {0.5f, 100, 0, 100, 100, 3},  // the turn ends on exactly the target, not 360
    };
    for (const Sample& s : samples) {
        frame(s.dt);
        SCOPED_TRACE(::testing::Message() << "after a frame of " << s.dt);
        EXPECT_NEAR(fading->getOpacity(), s.opacity, 1);
        EXPECT_FLOAT_EQ(turning->getRotation(), s.rotation);
        EXPECT_NEAR(eased->getPosition().x, s.eased, 1e-3);
        EXPECT_NEAR(spawned->getPosition().x, s.spawnX, 1e-3);
        EXPECT_NEAR(spawned->getScale(), s.spawnScale, 1e-4);
    }
    EXPECT_EQ(node_->getOpacity(), 10) << "the delay ended within the second frame";
    // The wrapping actions refuse a null part in the same way as Sequence.
    EXPECT_EQ(plat::EaseOut::create(nullptr), nullptr);
    EXPECT_EQ(plat::Spawn::create(plat::FadeIn::create(1), nullptr), nullptr);
}

TEST_F(ActionsTest, FinishingByTagAppliesTheEndsAndStopHooksAndLeavesOtherTagsRunning) {
    plat::Action* move =
        plat::Sequence::create(plat::MoveTo::create(1, Point(100, 0)), StopHook::create("moved"));
    // The tag sits on the sequence as a whole, so finishing it covers the move and the hook
    // together.
    move->setTag(7);
    plat::Action* fade = plat::FadeTo::create(1, 0);
    fade->setTag(8);
    node_->runAction(move);
    node_->runAction(fade);
    frame(0.25f);
    // Finishing differs from stopping: the move jumps from 25 to its target 100 and the hook is
    // run, where stopAllActions would leave both undone.
    node_->finishActionsByTag(7);
    EXPECT_EQ(node_->getPosition(), Point(100, 0));
    EXPECT_EQ(journal(), (std::vector<std::string>{"moved stopped"}));
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    node_->finishActionsByTag(7);  // nothing left with that tag
    EXPECT_EQ(journal().size(), 1u);
    // The fade with tag 8 was not touched and has now had 0.5 s of its 1 s: half of 255, about
    // 128.
    frame(0.25f);
    EXPECT_NEAR(node_->getOpacity(), 128, 1);

    // A node not yet running has its actions waiting; finishing still brings them to the end.
    plat::Node* waiting = plat::Node::create();
    plat::Action* turn = plat::RotateTo::create(1, 90);
    turn->setTag(7);
    waiting->runAction(turn);
    // No frame has run for this node, so the turn is taken from its very start to 90 in this one
    // call.
    waiting->finishActionsByTag(7);
    EXPECT_FLOAT_EQ(waiting->getRotation(), 90);
    EXPECT_EQ(waiting->numberOfRunningActions(), 0u);
}

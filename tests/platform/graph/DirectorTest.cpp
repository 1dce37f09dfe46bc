/*
 * Checks how the director switches scenes, pauses and measures time. A replacement asked for while
 * a scene runs is put off until the next frame begins, so handlers of the old scene can finish
 * their work. The tests drive it in two ways: frame(dt) gives the length of a frame directly,
 * while mainLoop takes it from the clock. Probe scenes and nodes write enter, exit, update, draw
 * and destruction to the journal, which shows the order of events.
 */
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "Probes.h"
#include "plat/core/Clock.h"
#include "plat/graph/Actions.h"
#include "plat/graph/ColorLayer.h"

using namespace graphtest;
using plat::Director;

class DirectorTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        journal().clear();
    }
};

TEST_F(DirectorTest, ReplacementAskedForDuringAFrameTakesEffectAtTheStartOfTheNext) {
    Director& director = Director::instance();
    ProbeScene* first = ProbeScene::create("first");
    director.runWithScene(first);
    EXPECT_EQ(director.getRunningScene(), first);
    EXPECT_TRUE(noted("first enter"));

    // A handler of the running scene ends it and then keeps using itself.
    auto* handler = ProbeNode::create("handler");
    first->addChild(handler);
    handler->scheduleUpdate();
    ProbeScene* second = ProbeScene::create("second");
    bool sawOldSceneStillRunning = false;
    // Asks for the switch from inside an update of the old scene and then looks at once whether
    // that scene is still running with its children attached.
    handler->onUpdate = [&] {
        director.replaceScene(second);
        sawOldSceneStillRunning = director.getRunningScene() == first && first->isRunning() &&
                                  handler->getParent() == first;
        // Clears itself so that the replacement is asked for once and not again on a later update.
        handler->onUpdate = nullptr;
    };
    frame(0.1f);
    EXPECT_TRUE(sawOldSceneStillRunning);
    // The frame that asked for the switch ends with the old scene in place. The second scene must
    // outlive this frame's pool drain, so the director holds on to it while it waits.
    EXPECT_EQ(director.getRunningScene(), first);
    EXPECT_FALSE(noted("first exit"));
    EXPECT_FALSE(noted("second enter"));

    journal().clear();
    frame(0.1f);
    EXPECT_EQ(director.getRunningScene(), second);
    // The old scene leaves and is destroyed with its children before the new one enters, so the
    // two are not running at the same time.
    const std::vector<std::string> expected = {"first exit", "handler exit", "first destroyed",
                                               "handler destroyed", "second enter"};
    // Only the part of the journal up to the new scene's entry is about the switch.
    std::vector<std::string> seen(
        journal().begin(),
        journal().begin() + std::ptrdiff_t(std::min(journal().size(), expected.size())));
    EXPECT_EQ(seen, expected);
}

TEST_F(DirectorTest, OnlyTheLastReplacementOfAFrameIsShown) {
    Director& director = Director::instance();
    director.runWithScene(ProbeScene::create("first"));
    frame();
    director.replaceScene(ProbeScene::create("skipped"));
    director.replaceScene(ProbeScene::create("last"));
    frame();
    // The later request takes the place of the earlier one, and "skipped" dies without having
    // entered. Its destruction comes last because the pool still holds it until the end of the
    // frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"first enter", "first exit", "first destroyed",
                                                   "last enter", "skipped destroyed"}));
}

TEST_F(DirectorTest, ReplaceWithoutARunningSceneStartsAtOnce) {
    ProbeScene* scene = ProbeScene::create("only");
    // With nothing running there is no handler to protect, so the scene is entered inside the call
    // and no frame is needed.
    Director::instance().replaceScene(scene);
    EXPECT_EQ(Director::instance().getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
}

TEST_F(DirectorTest, PausedFramesDrawButNeitherUpdateNorRunActions) {
    Director& director = Director::instance();
    plat::Scene* scene = plat::Scene::create();
    director.runWithScene(scene);
    auto* probe = ProbeNode::create("probe");
    scene->addChild(probe);
    probe->scheduleUpdate();
    probe->runAction(plat::MoveTo::create(1, plat::Point(100, 0)));
    auto* layer = plat::ColorLayer::create(255, 0, 0, 255, 320, 480);
    scene->addChild(layer);

    director.pause();
    EXPECT_TRUE(director.isPaused());
    // Drops what was noted before the pause, so an update found below can come only from a paused
    // frame.
    journal().clear();
    frame(0.5f);
    EXPECT_FALSE(noted("probe update"));
    EXPECT_TRUE(noted("probe draw"));
    EXPECT_EQ(probe->getPosition(), plat::Point(0, 0));
    EXPECT_TRUE(near(at(160, 240), {255, 0, 0, 255}));
    // Changing the colour during the pause shows that a paused frame really draws the scene anew
    // and does not just leave the last picture.
    layer->setColor(plat::Color3B(0, 0, 255));
    frame(0.5f);
    EXPECT_TRUE(near(at(160, 240), {0, 0, 255, 255}));

    director.resume();
    EXPECT_FALSE(director.isPaused());
    frame(0.5f);
    EXPECT_TRUE(noted("probe update"));
    // Two paused frames of 0.5 s would have finished the one-second move. Only the frame after
    // resume counts, so x is 50.
    EXPECT_FLOAT_EQ(probe->getPosition().x, 50);
}

TEST_F(DirectorTest, FrameTimeComesFromTheClockAndRestartsAfterResume) {
    plat::VirtualClock clock(1000);
    plat::Clock::useVirtual(&clock);
    Director& director = Director::instance();
    plat::Scene* scene = plat::Scene::create();
    director.runWithScene(scene);
    auto* probe = ProbeNode::create("probe");
    scene->addChild(probe);
    probe->scheduleUpdate();

    director.mainLoop();
    // The first pass has no earlier one to measure from, so its frame time is 0.
    EXPECT_FLOAT_EQ(probe->lastDt, 0);
    clock.advance(0.25);
    director.mainLoop();
    EXPECT_FLOAT_EQ(probe->lastDt, 0.25f);
    director.pause();
    clock.advance(600);  // ten minutes in the background
    director.mainLoop();
    director.resume();
    clock.advance(0.5);
    director.mainLoop();
    // Neither the ten minutes of the pause nor the 0.5 s after resume reaches the node: the first
    // frame after resume starts measuring again with 0.
    EXPECT_FLOAT_EQ(probe->lastDt, 0);
    // The clock stood at 1600.75, so this is a step back of about 700 s, which is cut to 0.
    clock.set(900);  // a clock set back never gives a negative frame
    director.mainLoop();
    EXPECT_FLOAT_EQ(probe->lastDt, 0);
    // The clock is a local variable, so it has to be taken out before the test returns and it is
    // destroyed.
    plat::Clock::useVirtual(nullptr);
}

TEST_F(DirectorTest, AnimationIntervalIsKept) {
    Director::instance().setAnimationInterval(1.0 / 60);
    // The interval is in seconds and comes back as the same double, with no rounding to whole
    // milliseconds.
    EXPECT_DOUBLE_EQ(Director::instance().getAnimationInterval(), 1.0 / 60);
    Director::instance().setAnimationInterval(0.5);
    EXPECT_DOUBLE_EQ(Director::instance().getAnimationInterval(), 0.5);
}

TEST_F(DirectorTest, SceneTakesTheDesignSize) {
    // The surface is 720 by 1280 while the design size is 640 by 960. It is set before the scene
    // is created, and both the scene and getWinSize report the design size rather than the
    // surface's.
    useSurface(720, 1280, 640, 960);
    plat::Scene* scene = plat::Scene::create();
    EXPECT_EQ(scene->getContentSize(), plat::Size(640, 960));
    EXPECT_EQ(scene->getAnchorPoint(), plat::Point(0, 0));
    EXPECT_EQ(Director::instance().getWinSize(), plat::Size(640, 960));
}

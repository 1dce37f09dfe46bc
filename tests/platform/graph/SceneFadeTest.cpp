// A cross-faded scene change: the scene it replaces goes at once, a picture of it fades out
// over the new one, and no touch begins on either side until the fade is over.
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "Probes.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Scene.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/render/RenderDevice.h"

using namespace graphtest;
using plat::Director;

namespace {

constexpr float kFrame = 1 / 60.0f;
// 15 frames of kFrame. The frame counts and the colour values expected in the tests below are
// worked out from this, so they change with it.
constexpr float kFade = 0.25f;

// A plain colour over the whole design area.
plat::Scene* ColourScene(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    plat::Scene* scene = plat::Scene::create();
    // At alpha 255 nothing behind the layer shows through, so once no fade lies over it the centre
    // pixel is exactly r, g, b.
    scene->addChild(plat::ColorLayer::create(r, g, b, 255, 320, 480));
    return scene;
}

// Claims every touch and counts them.
struct Finger : plat::TargetedTouchDelegate {
    int began = 0;
    bool touchBegan(plat::Touch*) override {
        ++began;
        return true;
    }
};

}  // namespace

class SceneFadeTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        Director::instance().runWithScene(ColourScene(255, 0, 0));
        // One frame puts the red scene on screen, which gives the fades a picture to start from.
        frame(kFrame);
    }
    void TearDown() override {
        // The tests register Finger objects that live on their own stack and are gone by now, so
        // the shared dispatcher has to let go of its pointers here.
        plat::TouchDispatcher::instance().removeAllDelegates();
        GraphTest::TearDown();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame(kFrame);
    }
    // A touch down and up at the centre; true when finger took it.
    static bool tapReaches(Finger& finger) {
        const int before = finger.began;
        plat::TouchDispatcher::instance().handleTouchBegan(1, {160, 240});
        // The touch is ended whether or not it was taken, so id 1 is free again for the next tap.
        plat::TouchDispatcher::instance().handleTouchEnded(1, {160, 240});
        return finger.began > before;
    }
};

TEST_F(SceneFadeTest, TheOldPictureFadesOutOverTheNewSceneAndThenIsGone) {
    Director::instance().replaceScene(ColourScene(0, 0, 255), kFade);
    frame(kFrame);
    const Pixel first = at(160, 240);
    // One of 15 frames has passed: red is about 255 * 14 / 15 = 238 and blue about 255 / 15 = 17,
    // so both limits leave room for rounding.
    EXPECT_GT(first.r, 200) << "mostly the old scene on the first frame";
    EXPECT_GT(first.b, 5) << "the new scene shows through already";
    frames(6);  // 7 of 15 frames
    const Pixel middle = at(160, 240);
    // After 7 of 15 frames the old picture has 8/15 left: red is 255 * 8 / 15 = 136 and blue 255 *
    // 7 / 15 = 119.
    EXPECT_NEAR(middle.r, 136, 6);
    EXPECT_NEAR(middle.b, 119, 6);
    // 1 + 6 + 8 makes 15 frames, the whole fade.
    frames(8);
    EXPECT_TRUE(near(at(160, 240), {0, 0, 255, 255}));
    EXPECT_FALSE(Director::instance().isChangingScene());
}

TEST_F(SceneFadeTest, TheReplacedSceneIsDestroyedWhenTheNewOneEnters) {
    journal().clear();
    Director::instance().replaceScene(ProbeScene::create("old"));
    // The old probe scene has to be running and shown before it is replaced, or there would be no
    // entered scene to destroy.
    frame(kFrame);
    Director::instance().replaceScene(ProbeScene::create("new"), kFade);
    frame(kFrame);
    EXPECT_TRUE(noted("old destroyed"));
    EXPECT_TRUE(noted("new enter"));
    // The fade is still going on here, which proves that the old scene was destroyed without
    // waiting for its end.
    EXPECT_TRUE(Director::instance().isChangingScene());
}

TEST_F(SceneFadeTest, TouchesBeginningDuringTheFadeGoNowhereAndAfterItToTheNewScene) {
    Finger oldScene, newScene;
    auto& touches = plat::TouchDispatcher::instance();
    touches.addTargetedDelegate(&oldScene, 0, true);
    Director::instance().replaceScene(ColourScene(0, 0, 255), kFade);
    EXPECT_FALSE(tapReaches(oldScene)) << "asked for, not yet shown: the old scene is done";
    frame(kFrame);
    touches.removeDelegate(&oldScene);
    touches.addTargetedDelegate(&newScene, 0, true);
    // Frame 1 of the fade has run. Each round taps before it runs the next frame, so the loop
    // covers frames 2 to 14 and leaves the fifteenth for the lines below.
    for (int i = 0; i < 13; ++i) {
        EXPECT_FALSE(tapReaches(newScene)) << "frame " << i + 2 << " of the fade";
        frame(kFrame);
    }
    EXPECT_FALSE(tapReaches(newScene)) << "the last frame of the fade";
    frame(kFrame);
    EXPECT_TRUE(tapReaches(newScene));
    EXPECT_EQ(oldScene.began, 0);
}

TEST_F(SceneFadeTest, WithoutAFadeTheChangeIsAtOnceAndTouchesReachTheScene) {
    Finger finger;
    plat::TouchDispatcher::instance().addTargetedDelegate(&finger, 0, true);
    Director::instance().replaceScene(ColourScene(0, 0, 255), 0);
    // With a duration of 0 no change is in progress even before the next frame, so the tap gets
    // through although the blue scene has yet to be drawn.
    EXPECT_FALSE(Director::instance().isChangingScene());
    EXPECT_TRUE(tapReaches(finger));
    frame(kFrame);
    EXPECT_TRUE(near(at(160, 240), {0, 0, 255, 255}));
}

TEST_F(SceneFadeTest, AChangeDuringAFadeFadesFromWhatIsShown) {
    Director::instance().replaceScene(ColourScene(0, 0, 255), kFade);
    frames(7);
    Director::instance().replaceScene(ColourScene(0, 255, 0), kFade);
    // The screen showed about 136 red and 119 blue when the second change was asked for. One frame
    // into the new fade 14/15 of that is left, about 127 and 111, above the limits below.
    frame(kFrame);
    const Pixel mixed = at(160, 240);
    EXPECT_GT(mixed.r, 100) << "red still fading";
    EXPECT_GT(mixed.b, 90) << "blue half in";
    // The second fade has now had 16 frames, one more than its 15.
    frames(15);
    EXPECT_TRUE(near(at(160, 240), {0, 255, 0, 255}));
}

TEST_F(SceneFadeTest, LosingTheDeviceDuringAFadeShowsTheNewSceneAndKeepsTheTiming) {
    Director::instance().replaceScene(ColourScene(0, 0, 255), kFade);
    frame(kFrame);
    // The picture of the old scene is lost with the other textures and cannot be drawn again, so
    // the next frame shows plain blue instead of a mix, while the change still counts as going on.
    plat::RenderDevice::invalidateTextures();
    frame(kFrame);
    EXPECT_TRUE(near(at(160, 240), {0, 0, 255, 255}));
    EXPECT_TRUE(Director::instance().isChangingScene());
    // 2 + 14 makes 16 frames, one past the fade's 15, so the loss has not made the change take
    // longer.
    frames(14);
    EXPECT_FALSE(Director::instance().isChangingScene());
}

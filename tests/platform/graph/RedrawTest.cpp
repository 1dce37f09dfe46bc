// The director draws a frame only after something on screen changed; draws are counted
// as frames presented on the render device.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GraphFixture.h"
#include "plat/graph/Actions.h"
#include "plat/graph/AtlasLabel.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/TextLabel.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Texture.h"

using namespace graphtest;
using plat::Director;
using plat::RenderDevice;

namespace {

// A scene with one of each kind of drawing node, all at rest.
struct Stage {
    // The plain pointers only borrow: the nodes live as long as the scene tree holds them, so a
    // change that removes a node or replaces the scene may leave its pointer stale until SetUp()
    // fills the stage again.
    plat::Scene* scene = nullptr;
    plat::Texture* texture = nullptr;
    plat::Texture* other = nullptr;
    plat::RefPtr<plat::Texture> keptOther;  // no node holds it until a change sets it
    plat::Sprite* sprite = nullptr;
    plat::ColorLayer* layer = nullptr;
    plat::TextLabel* text = nullptr;
    plat::AtlasLabel* digits = nullptr;
    // Kept on the stage after the first upload so that the "pixels refilled" case can hand the
    // very same bytes to the texture again.
    std::vector<unsigned char> rgba;
};

// One row of the table below. apply gets the stage and the view as arguments and captures nothing,
// because the stage is rebuilt between rows and the lambda must act on the new one.
struct Change {
    const char* what;
    std::function<void(Stage&, plat::View&)> apply;
    unsigned draws;  // frames drawn on the frame after the change
};

}  // namespace

class RedrawTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        // One 16 x 16 picture fills both textures, so the "texture" case swaps in equal pixels and
        // still expects a draw: what counts is which texture is set, not how it looks.
        stage_.rgba = quadrants(16, 16);
        stage_.scene = plat::Scene::create();
        Director::instance().runWithScene(stage_.scene);
        stage_.texture = plat::Texture::create();
        stage_.other = plat::Texture::create();
        ASSERT_TRUE(stage_.texture->initWithData(stage_.rgba.data(), 4, 16, 16));
        ASSERT_TRUE(stage_.other->initWithData(stage_.rgba.data(), 4, 16, 16));
        stage_.keptOther.reset(stage_.other);
        stage_.layer = plat::ColorLayer::create(10, 20, 30, 255, 320, 480);
        // The layer is opaque and 320 x 480 in size, so it gets a negative order to lie under the
        // sprite and the labels.
        stage_.scene->addChild(stage_.layer, -1);
        stage_.sprite = plat::Sprite::createWithTexture(stage_.texture);
        // The "same position" case and the first move of the action test repeat this value. Change
        // it here and both would really move the sprite.
        stage_.sprite->setPosition(100, 100);
        stage_.scene->addChild(stage_.sprite);
        // The "same text" case sets "rest" again, so the two strings must stay equal; "12" below
        // and "same atlas text" are tied in the same way.
        stage_.text = plat::TextLabel::create("rest", "Arial", 16);
        ASSERT_NE(stage_.text, nullptr);
        stage_.scene->addChild(stage_.text);
        const std::string map =
            writePng("digits.png", 40, 60, std::vector<unsigned char>(40 * 60 * 4, 255));
        // Cells of 10 x 20 in a 40 x 60 picture make 4 columns by 3 rows, 12 glyphs. Counting from
        // '.' these reach exactly to '9', so both "12" and the later "34" have cells.
        stage_.digits = plat::AtlasLabel::create("12", map, 10, 20, '.');
        ASSERT_NE(stage_.digits, nullptr);
        stage_.scene->addChild(stage_.digits);
        // Building the stage is itself a change on screen. Without these frames the first count in
        // a test would include the draw that shows the stage.
        settle();
    }

    void TearDown() override {
        // Dropped before the base class tears down, so that this fixture holds no texture
        // reference beyond that point.
        stage_.keptOther = nullptr;
        GraphTest::TearDown();
    }

    // Frames until nothing is left to draw.
    void settle() {
        // A fixed three frames with no check of its own. If something still wanted drawing
        // afterwards, the next drawsOver() in the test would show it as a count too high.
        for (int i = 0; i < 3; ++i) Director::instance().mainLoop(1 / 60.0f);
    }

    // Frames drawn during count frames of 1/60 s.
    unsigned drawsOver(int count) {
        // The count is taken as a difference because presentCount() already includes the frames
        // drawn by SetUp() and by earlier steps of the test.
        const unsigned before = RenderDevice::presentCount();
        for (int i = 0; i < count; ++i) Director::instance().mainLoop(1 / 60.0f);
        return RenderDevice::presentCount() - before;
    }

    Stage stage_;
};

TEST_F(RedrawTest, NothingIsDrawnWhileNothingChanges) {
    // 120 frames are two seconds, long enough to catch a redraw that comes back at intervals and
    // not just on the next frame.
    EXPECT_EQ(drawsOver(120), 0u);
    EXPECT_EQ(Director::instance().secondsUntilNextFrame(), std::numeric_limits<double>::max())
        << "nothing scheduled: a host may sleep until an event";
}

TEST_F(RedrawTest, EachVisibleChangeDrawsOneFrameAndSettingTheSameValueNone) {
    // Rows that expect 0 set what the stage already has: either a value from SetUp(), such as
    // (100, 100), or the state a sprite starts in, such as scale 1, white, opacity 255, visible
    // and not covering. Each such row pairs with one that sets a different value and expects 1.
    const Change cases[] = {
        {"move", [](Stage& s, plat::View&) { s.sprite->setPosition(101, 100); }, 1},
        {"same position", [](Stage& s, plat::View&) { s.sprite->setPosition(100, 100); }, 0},
        {"turn", [](Stage& s, plat::View&) { s.sprite->setRotation(30); }, 1},
        {"scale", [](Stage& s, plat::View&) { s.sprite->setScale(2); }, 1},
        {"scale x", [](Stage& s, plat::View&) { s.sprite->setScaleX(3); }, 1},
        {"same scale", [](Stage& s, plat::View&) { s.sprite->setScale(1); }, 0},
        {"anchor", [](Stage& s, plat::View&) { s.sprite->setAnchorPoint(plat::Point(0, 0)); }, 1},
        {"sprite colour",
         [](Stage& s, plat::View&) {
             s.sprite->setColor({255, 0, 0});
         },
         1},
        {"same colour",
         [](Stage& s, plat::View&) {
             s.sprite->setColor({255, 255, 255});
         },
         0},
        {"layer colour",
         [](Stage& s, plat::View&) {
             s.layer->setColor({1, 2, 3});
         },
         1},
        {"label colour",
         [](Stage& s, plat::View&) {
             s.text->setColor({9, 9, 9});
         },
         1},
        {"opacity", [](Stage& s, plat::View&) { s.sprite->setOpacity(100); }, 1},
        {"same opacity", [](Stage& s, plat::View&) { s.sprite->setOpacity(255); }, 0},
        {"hidden", [](Stage& s, plat::View&) { s.sprite->setVisible(false); }, 1},
        {"same visibility", [](Stage& s, plat::View&) { s.sprite->setVisible(true); }, 0},
        {"z order", [](Stage& s, plat::View&) { s.sprite->setZOrder(5); }, 1},
        {"covers the window", [](Stage& s, plat::View&) { s.sprite->setCoversSurface(true); }, 1},
        {"same covering", [](Stage& s, plat::View&) { s.sprite->setCoversSurface(false); }, 0},
        {"texture", [](Stage& s, plat::View&) { s.sprite->setTexture(s.other); }, 1},
        {"same texture", [](Stage& s, plat::View&) { s.sprite->setTexture(s.texture); }, 0},
        {"texture rect",
         [](Stage& s, plat::View&) { s.sprite->setTextureRect(plat::Rect(0, 0, 8, 8)); }, 1},
        {"pixels refilled",
         [](Stage& s, plat::View&) {
             // The bytes equal those already in the texture, yet one draw is expected: an upload
             // counts as a change without comparing pixels. A failed ASSERT here leaves only the
             // lambda, and the loop goes on to count draws.
             ASSERT_TRUE(s.texture->initWithData(s.rgba.data(), 4, 16, 16));
         },
         1},
        {"text", [](Stage& s, plat::View&) { s.text->setString("moved"); }, 1},
        {"same text", [](Stage& s, plat::View&) { s.text->setString("rest"); }, 0},
        {"atlas text", [](Stage& s, plat::View&) { s.digits->setString("34"); }, 1},
        {"same atlas text", [](Stage& s, plat::View&) { s.digits->setString("12"); }, 0},
        {"child added",
         [](Stage& s, plat::View&) {
             s.sprite->addChild(plat::Sprite::createWithTexture(s.other));
         },
         1},
        {"child removed", [](Stage& s, plat::View&) { s.digits->removeFromParent(); }, 1},
        {"scene replaced",
         [](Stage&, plat::View&) { Director::instance().replaceScene(plat::Scene::create()); }, 1},
        {"window resized", [](Stage&, plat::View& view) { view.setFrameSize(640, 960); }, 1},
        {"textures lost", [](Stage&, plat::View&) { RenderDevice::invalidateTextures(); }, 1},
        {"marked by a host", [](Stage&, plat::View&) { RenderDevice::markChanged(); }, 1},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a settled stage of its own, or a change would start from what the row
        // before it left. Calling TearDown() first undoes the SetUp() that gtest ran, or that of
        // the previous row, and the last SetUp() is matched by gtest's own TearDown(), so the
        // calls stay in pairs.
        TearDown();
        SetUp();
        c.apply(stage_, view_);
        // The change has to be visible on the very next frame; the 30 frames after it catch a
        // change that keeps asking to be drawn.
        EXPECT_EQ(drawsOver(1), c.draws);
        EXPECT_EQ(drawsOver(30), 0u) << "drawn again with nothing new";
    }
}

TEST_F(RedrawTest, EveryFrameDrawsWhileAnActionRunsAndNoneAfterItEnds) {
    // A move to where the sprite already is changes no property, yet a running action counts
    // as a change.
    stage_.sprite->runAction(plat::Sequence::create(plat::MoveTo::create(0.5f, {100, 100}),
                                                    plat::MoveTo::create(0.5f, {50, 50})));
    // Zero tells a host not to sleep, even though the first move leaves the sprite where it is.
    EXPECT_EQ(Director::instance().secondsUntilNextFrame(), 0);
    // Half a second at 1/60 s is 30 frames, so this count covers the move that goes nowhere and
    // the next one the move to (50, 50).
    EXPECT_EQ(drawsOver(30), 30u);
    EXPECT_EQ(drawsOver(30), 30u);
    // Sixty steps of a rounded 1/60 may add up to a hair less than one second, so the sequence is
    // given a few frames to end before silence is expected.
    settle();
    EXPECT_EQ(drawsOver(30), 0u);
}

TEST_F(RedrawTest, ACrossFadeDrawsEveryFrameUntilItIsOverAndThenNothing) {
    Director::instance().replaceScene(plat::Scene::create(), 0.25f);
    // The new scene is empty and has no actions, so the fade alone is what keeps the director
    // drawing, from before its first frame on.
    EXPECT_EQ(Director::instance().secondsUntilNextFrame(), 0);
    // 0.25 s at 1/60 s is 15 frames, and the fifteenth must both draw and end the change.
    EXPECT_EQ(drawsOver(15), 15u);
    EXPECT_FALSE(Director::instance().isChangingScene());
    EXPECT_EQ(drawsOver(30), 0u);
}

TEST_F(RedrawTest, AnActionFinishedAtOnceDrawsItsEndOnceAndThenNothing) {
    plat::Action* move = plat::MoveTo::create(5, {10, 10});
    move->setTag(3);
    stage_.sprite->runAction(move);
    // The move lasts 5 s, or 300 frames, so after two frames it is far from done and both of them
    // draw.
    EXPECT_EQ(drawsOver(2), 2u);
    stage_.sprite->finishActionsByTag(3);
    // With the action finished nothing runs any more: the first of the 30 frames shows where the
    // sprite ended up and the other 29 draw nothing.
    EXPECT_EQ(drawsOver(30), 1u);
    EXPECT_EQ(Director::instance().secondsUntilNextFrame(), std::numeric_limits<double>::max());
}

TEST_F(RedrawTest, APausedDirectorDrawsChangesButActionsDoNotKeepItDrawing) {
    stage_.sprite->runAction(plat::MoveTo::create(5, {50, 50}));
    Director::instance().pause();
    // Takes up the draws still due from before the pause, so that the count below belongs to the
    // paused time alone.
    settle();
    EXPECT_EQ(drawsOver(30), 0u);
    stage_.sprite->setOpacity(3);
    // Pausing stops the action from asking for frames but not the drawing of a real change, and
    // that one draw does not set the move going again.
    EXPECT_EQ(drawsOver(30), 1u);
    // The director is one shared instance, so the pause is lifted before the test ends.
    Director::instance().resume();
}

TEST_F(RedrawTest, AForcedDrawOrDrawingEveryFramePresentsAnUnchangedScene) {
    const unsigned before = RenderDevice::presentCount();
    // drawFrame() is called directly and not through mainLoop(), and presents although nothing
    // changed since settle().
    Director::instance().drawFrame();
    EXPECT_EQ(RenderDevice::presentCount() - before, 1u);
    // A forced draw must not leave a change pending that the following frames would then draw.
    EXPECT_EQ(drawsOver(10), 0u);
    Director::instance().setDrawEveryFrame(true);
    EXPECT_EQ(drawsOver(10), 10u);
    // Switching it off brings back drawing on change at once, and also leaves the shared director
    // as the test found it.
    Director::instance().setDrawEveryFrame(false);
    EXPECT_EQ(drawsOver(10), 0u);
}

/*
 * Checks what a scene builds and how it behaves under input: its menu and close button, its
 * registrations for touches and keys, its end, and the helpers that add sprites and buttons. Most
 * tests hand a TestScene to show, send it tap or backKey, and then read its counters and the ends
 * collected in log. The first test never shows its scenes; it releases them itself to check that
 * the registrations go with them. The close button stays in the menu even when it is hidden, so it
 * counts among the menu's children.
 */
#include "ui/BaseScene.h"

#include <string>
#include <vector>

#include "UiFixture.h"
#include "plat/graph/FrameCache.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/render/Texture.h"
#include "plat/system/FileUtils.h"

namespace {

using uitest::TestScene;
using BaseSceneTest = uitest::UiTest;

// Centre of the close button, 15 units in from the right and top edges of the 320 x 480 scene. The
// tests both compare the item's position with it and tap it.
const plat::Point kClose(305, 465);

// Relies on the close button being the menu's first child. An empty menu gives null before front()
// is reached, which would be undefined there, and a first child of another type gives null through
// the cast.
CMenuItemFrame* CloseButton(TestScene* scene) {
    if (scene->menu->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<CMenuItemFrame*>(scene->menu->getChildren().front());
}

TEST_F(BaseSceneTest, BuildsItsFrameFromTheTwoFlags) {
    // Taken before a scene exists, so that each pass can check that its scene adds one key
    // listener and takes it away again.
    const std::size_t listeners = plat::KeyDispatcher::instance().count();
    for (bool showClose : {false, true}) {
        for (bool registerTouch : {false, true}) {
            SCOPED_TRACE(std::string(showClose ? "close shown" : "close hidden") +
                         (registerTouch ? ", touch" : ", no touch"));
            // A fresh flag for each pass, so that a true value left by the scene before cannot
            // hide one that was not destroyed.
            bool destroyed = false;
            auto* scene = new TestScene(&log, showClose, registerTouch);
            scene->destroyed = &destroyed;
            EXPECT_FALSE(scene->ended);
            EXPECT_EQ(scene->callBack, &log);
            EXPECT_EQ(scene->getContentSize(), plat::Size(320, 480));
            ASSERT_NE(scene->menu, nullptr);
            EXPECT_EQ(scene->menu->getParent(), scene);
            EXPECT_EQ(scene->menu->getZOrder(), 1000);
            EXPECT_EQ(scene->menu->getPosition(), plat::Point(0, 0));
            CMenuItemFrame* close = CloseButton(scene);
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->getPosition(), kClose);
            // The flag decides only whether the button is visible; the item is built and placed in
            // both cases.
            EXPECT_EQ(close->isVisible(), showClose);
            EXPECT_EQ(scene->touchRegistered, registerTouch);
            EXPECT_EQ(plat::TouchDispatcher::instance().isRegistered(scene), registerTouch);
            EXPECT_EQ(plat::KeyDispatcher::instance().count(), listeners + 1);
            // The scene was given neither to a parent nor to show, so dropping the reference from
            // new must destroy it at once. From here on scene must not be dereferenced.
            scene->release();
            EXPECT_TRUE(destroyed);
            EXPECT_FALSE(plat::TouchDispatcher::instance().isRegistered(scene));
            EXPECT_EQ(plat::KeyDispatcher::instance().count(), listeners);
        }
    }
}

// The first tap ends the scene with the code given to the constructor and switches its touches
// off. The second tap at the same point must then add no close, no click and no end.
TEST_F(BaseSceneTest, TappingCloseTwiceEndsTheSceneOnce) {
    TestScene* scene = show(new TestScene(&log, true, true, SceneCode::Mode));
    tap(kClose);
    tap(kClose);
    EXPECT_EQ(scene->closes, 1);
    EXPECT_EQ(clicks(), 1);
    ASSERT_EQ(log.ends.size(), 1u);
    EXPECT_EQ(log.ends[0].scene, scene);
    EXPECT_EQ(log.ends[0].code, SceneCode::Mode);
    EXPECT_EQ(log.ends[0].param, 0);
    EXPECT_TRUE(scene->ended);
    EXPECT_FALSE(scene->touchRegistered);
    tap(plat::Point(100, 100));
    EXPECT_EQ(scene->touches, 0) << "an ended scene takes no touches";
    // Asking an ended scene for another one must be ignored too, so the log keeps its single entry
    // with SceneCode::Mode.
    scene->ShowScene(SceneCode::Level, 0);
    EXPECT_EQ(log.ends.size(), 1u);
}

TEST_F(BaseSceneTest, TheBackKeyClosesEvenWithTheButtonHidden) {
    TestScene* scene = show(new TestScene(&log, false, true, SceneCode::MainMenu));
    tap(kClose);
    EXPECT_EQ(scene->closes, 0) << "a hidden close button takes no touches";
    EXPECT_EQ(scene->touches, 1);
    // A key code that the scene does not take: the dispatcher reports it as unhandled, and neither
    // the closes nor the clicks move.
    EXPECT_FALSE(plat::KeyDispatcher::instance().onKeyDown(3));
    EXPECT_EQ(scene->closes, 0);
    EXPECT_EQ(clicks(), 0);

    EXPECT_TRUE(backKey());
    EXPECT_EQ(scene->closes, 1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(backKey()) << "the back key does not look at the end";
    // Unlike a second tap, a second back key runs the close handler and its click again. Only the
    // end itself is limited to one, as the log shows.
    EXPECT_EQ(scene->closes, 2);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(log.ends.size(), 1u);
}

TEST_F(BaseSceneTest, UnRegTouchLetsTheTouchesPass) {
    TestScene* scene = show(new TestScene(&log, false, true));
    scene->UnRegTouch();
    // The repeated call finds the touches already unregistered and must leave everything as it is.
    scene->UnRegTouch();
    EXPECT_FALSE(scene->touchRegistered);
    tap(plat::Point(100, 100));
    EXPECT_EQ(scene->touches, 0);
}

TEST_F(BaseSceneTest, PictureFileNamesEndInPngOrJpg) {
    TestScene* scene = show(new TestScene(&log, false, false));
    struct Case {
        const char* name;
        bool picture;
    };
    // Only the very end of the name counts, and in lower case: ".png" alone passes, while
    // "package.png.cpt" and "photo.JPG" do not. "png" has three characters against the four of a
    // suffix, so a check that steps back four from the end must look at the length first.
    const Case cases[] = {
        {"choose_background.jpg", true},
        {"play_background.jpg", true},
        {"main.png", true},
        {".png", true},
        {"co_frame", false},
        {"co_frame.PNG", false},
        {"photo.JPG", false},
        {"photo.jpeg", false},
        {"png", false},
        {"", false},
        {"package.png.cpt", false},
        {"a.pn", false},
    };
    for (const Case& c : cases) EXPECT_EQ(scene->IsPngFileName(c.name), c.picture) << c.name;
}

TEST_F(BaseSceneTest, AddSpriteTakesPictureFilesAndAtlasFrames) {
    TestScene* scene = show(new TestScene(&log, false, false));
    plat::Node* layer = plat::Node::create();
    scene->addChild(layer);

    // With a null parent the sprite becomes a child of the scene itself.
    plat::Sprite* back =
        scene->AddSprite("choose_background.jpg", plat::Point(160, 240), nullptr, -1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getParent(), scene);
    EXPECT_EQ(back->getZOrder(), -1);
    EXPECT_EQ(back->getPosition(), plat::Point(160, 240));
    EXPECT_EQ(back->getTexture()->filePath(),
              plat::FileUtils::fullPathForFilename("choose_background.jpg"));

    // A given parent takes the sprite instead of the scene. The name has no picture suffix, so it
    // is looked up in the atlas as "co_frame.png".
    plat::Sprite* frame = scene->AddSprite("co_frame", plat::Point(10, 20), layer, 3);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getParent(), layer);
    EXPECT_EQ(frame->getZOrder(), 3);
    EXPECT_EQ(frame->getPosition(), plat::Point(10, 20));
    EXPECT_TRUE(
        frame->isFrameDisplayed(plat::FrameCache::instance().getSpriteFrame("co_frame.png")));

    // An upper-case suffix is a frame base name, so ".png" is added to it.
    plat::SpriteFrame* shout = plat::SpriteFrame::create(
        plat::FrameCache::instance().getSpriteFrame("co_frame.png")->getTexture(),
        plat::Rect(0, 0, 8, 8));
    plat::FrameCache::instance().addSpriteFrame(shout, "badge.PNG.png");
    plat::Sprite* badge = scene->AddSprite("badge.PNG", plat::Point(0, 0), nullptr, 0);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isFrameDisplayed(shout));

    // A failed call must return null without leaving a child behind, whether a frame or a picture
    // file is missing.
    const std::size_t children = scene->getChildrenCount();
    EXPECT_EQ(scene->AddSprite("no_such_frame", plat::Point(0, 0), nullptr, 0), nullptr);
    EXPECT_EQ(scene->AddSprite("no_such_picture.jpg", plat::Point(0, 0), nullptr, 0), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), children);
}

// A handler's owner that is not a scene.
struct Buttons {
    // Keeps the senders in order, so one comparison shows both how often the handler ran and for
    // which item.
    void Pressed(plat::Ref* sender) { senders.push_back(sender); }
    std::vector<plat::Ref*> senders;
};

TEST_F(BaseSceneTest, AddMenuItemPutsButtonsInTheSceneMenu) {
    TestScene* scene = show(new TestScene(&log, false, false));
    Buttons buttons;
    CMenuItemFrame* ok =
        scene->AddMenuItem("Ok", &buttons, &Buttons::Pressed, plat::Point(160, 100), 3);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getParent(), scene->menu);
    EXPECT_EQ(ok->getZOrder(), 0);
    EXPECT_EQ(ok->getPosition(), plat::Point(160, 100));
    EXPECT_EQ(
        scene->AddMenuItem("no_such_button", &buttons, &Buttons::Pressed, plat::Point(0, 0), 3),
        nullptr);
    // The hidden close button and the Ok button make two; the failed call in between has added
    // nothing.
    EXPECT_EQ(scene->menu->getChildrenCount(), 2u);
    tap(plat::Point(160, 100));
    EXPECT_EQ(buttons.senders, std::vector<plat::Ref*>{ok});
}

}  // namespace

/*
 * Drives a menu with one item through the real touch dispatcher and checks when the item's handler
 * runs and which image it shows. The fixture builds scene, menu and item and runs one loop turn,
 * since the menu takes touches only as part of a running scene. Touches are then fed in at chosen
 * points, and the tests compare the activation count, the images' visibility and what delegates at
 * other priorities received. Dispatcher and Director are shared by all tests, so each test ends by
 * emptying them.
 */
#include "plat/input/Menu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/input/MenuItemSprite.h"
#include "plat/input/TouchDispatcher.h"

namespace {

using namespace plat;

// Claims nothing or everything at a chosen priority and logs what reaches it.
struct Watcher : TargetedTouchDelegate {
    explicit Watcher(bool c) : claims(c) {}
    // Counts the offer even when it is refused, so a test can tell a touch that was passed on from
    // one that was swallowed earlier.
    bool touchBegan(Touch*) override {
        ++began;
        return claims;
    }
    bool claims;
    int began = 0;
};

// A node with only a size is enough here: hit tests need its extent and image tests its
// visibility.
Node* image(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        menu = Menu::create();
        scene->addChild(menu, 1000);
        normal = image(40, 20);
        held = image(40, 20);
        off = image(40, 20);
        item = MenuItemSprite::create(normal, held, off, [this](MenuItem*) { ++activations; });
        item->setPosition(Point(100, 200));  // covers x 80..120, y 190..210
        menu->addChild(item);
        Director::instance().runWithScene(scene);
        // The loop turn lets the scene start running. Without a running menu the tests that expect
        // no activation would pass for the wrong reason, hence the ASSERT.
        Director::instance().mainLoop(0.f);
        ASSERT_TRUE(menu->isRunning());
    }
    // Watchers are locals of the test bodies and are already destroyed, so the delegates are
    // dropped first; cancelling the touches first could call into them.
    void TearDown() override {
        TouchDispatcher::instance().removeAllDelegates();
        TouchDispatcher::instance().cancelAllTouches();
        Director::instance().end();
    }
    void tap(Point p, int id = 0) {
        touches.handleTouchBegan(id, p);
        touches.handleTouchEnded(id, p);
    }

    TouchDispatcher& touches = TouchDispatcher::instance();
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* item = nullptr;
    Node *normal = nullptr, *held = nullptr, *off = nullptr;
    int activations = 0;
};

TEST_F(MenuTest, RegistersAtMenuPriorityAndSwallowsWhatItClaims) {
    Watcher dialog(false), sceneDelegate(true);
    // The menu was registered before this watcher, and equal priorities keep the order of adding.
    // The watcher can therefore come first only if the menu's own priority is above -129.
    touches.addTargetedDelegate(&dialog, -129, true);
    touches.addTargetedDelegate(&sceneDelegate, 0, true);
    tap(Point(100, 200));
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(dialog.began, 1);         // before the menu
    EXPECT_EQ(sceneDelegate.began, 0);  // swallowed by the menu
    // Off every item the menu claims nothing, so the scene gets the touch.
    tap(Point(10, 10));
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(sceneDelegate.began, 1);
}

TEST_F(MenuTest, AMenuWithALowerPriorityTakesTouchesFirst) {
    // A second menu over the same spot, as a dialog's is over its scene's.
    Menu* over = Menu::create();
    // Set before the menu joins the running scene, so that it registers with this priority.
    over->setTouchPriority(-130);
    int overActivations = 0;
    MenuItemSprite* overItem = MenuItemSprite::create(image(40, 20), nullptr, nullptr,
                                                      [&](MenuItem*) { ++overActivations; });
    overItem->setPosition(Point(100, 200));
    over->addChild(overItem);
    scene->addChild(over, 1001);
    tap(Point(100, 200));
    EXPECT_EQ(overActivations, 1);
    EXPECT_EQ(activations, 0) << "the menu beneath never saw the touch";
}

TEST_F(MenuTest, HeldItemShowsSelectedImageUntilTheFingerLeavesIt) {
    touches.handleTouchBegan(0, Point(90, 195));
    EXPECT_TRUE(held->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // The touch at (90, 195) lies inside 80..120 by 190..210, so the menu keeps the item as its
    // selection until the touch ends or leaves it.
    EXPECT_EQ(menu->selectedItem(), item);

    touches.handleTouchMoved(0, Point(200, 195));  // off the item
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(held->isVisible());
    touches.handleTouchEnded(0, Point(200, 195));
    EXPECT_EQ(activations, 0);

    // Coming back onto the item holds it again and ending there activates it once.
    touches.handleTouchBegan(1, Point(90, 195));
    touches.handleTouchMoved(1, Point(200, 195));
    touches.handleTouchMoved(1, Point(119, 209));
    EXPECT_TRUE(held->isVisible());
    touches.handleTouchEnded(1, Point(119, 209));
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(menu->selectedItem(), nullptr);
}

TEST_F(MenuTest, CancelledTouchLetsGoWithoutActivating) {
    touches.handleTouchBegan(0, Point(100, 200));
    // The touch is still on the item here, so only the kind of event keeps the handler from
    // running.
    touches.handleTouchCancelled(0, Point(100, 200));
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(normal->isVisible());
}

TEST_F(MenuTest, ItemEdgesAreHitTestedInItsOwnRectangle) {
    struct Case {
        Point p;
        bool hits;
    };
    // The left and bottom edges belong to the item, the right and top ones do not: x = 80 hits and
    // x = 120 misses, y = 190 hits and y = 210 misses.
    const Case cases[] = {
        {{80, 190}, true},   {{119.9f, 209.9f}, true}, {{120, 200}, false},
        {{100, 210}, false}, {{79.9f, 200}, false},    {{100, 189.9f}, false},
    };
    for (const Case& c : cases) {
        // The count runs on through the loop, so each case looks at its own difference.
        int before = activations;
        tap(c.p);
        EXPECT_EQ(activations - before, c.hits ? 1 : 0) << c.p.x << "," << c.p.y;
    }
}

TEST_F(MenuTest, DisabledItemShowsItsImageAndTakesNoTouch) {
    Watcher sceneDelegate(true);
    touches.addTargetedDelegate(&sceneDelegate, 0, true);
    item->setEnabled(false);
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(normal->isVisible());
    tap(Point(100, 200));
    EXPECT_EQ(activations, 0);
    // The watcher got the touch, so a disabled item does not make the menu swallow it.
    EXPECT_EQ(sceneDelegate.began, 1);
    item->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());

    // Disabled while held: letting go there does not activate.
    touches.handleTouchBegan(0, Point(100, 200));
    // The state is looked at again when the touch ends; having been enabled at began is not
    // enough.
    item->setEnabled(false);
    touches.handleTouchEnded(0, Point(100, 200));
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, InvisibleItemOrAncestorTakesNoTouch) {
    item->setVisible(false);
    tap(Point(100, 200));
    EXPECT_EQ(activations, 0);
    item->setVisible(true);

    Node* holder = Node::create();
    // The scene may hold the only reference to the menu. The extra one keeps it alive between
    // leaving the old parent and joining the new one.
    menu->retain();
    menu->removeFromParent(false);
    holder->addChild(menu);
    menu->release();
    scene->addChild(holder);
    // The item and the menu remain visible themselves; only the ancestor is hidden, so the test
    // must look all the way up.
    holder->setVisible(false);
    tap(Point(100, 200));
    EXPECT_EQ(activations, 0);
    holder->setVisible(true);
    tap(Point(100, 200));
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, HitTestFollowsParentRotationScaleAndAnchor) {
    // The menu sits inside a turned, scaled parent: the item's rectangle on screen is the
    // transformed one, not the plain one.
    Node* holder = Node::create();
    holder->setContentSize(Size(100, 100));
    holder->setAnchorPoint(Point(0.5f, 0.5f));
    holder->setPosition(Point(160, 240));
    holder->setRotation(90);
    holder->setScale(2);
    menu->retain();
    menu->removeFromParent(false);
    holder->addChild(menu);
    menu->release();
    scene->addChild(holder);
    // The holder's middle (50, 50) lies at (160, 240). The item is 30 above it, which doubles to
    // 60 and turns to the right, so its centre is at (220, 240) on screen.
    item->setPosition(Point(50, 80));  // 40 x 20 box centred there in holder space

    const Point centre = item->convertToWorldSpace(Point(20, 10));
    // One unit inside the corner of the 40 x 20 box, in the item's own coordinates.
    const Point farCorner = item->convertToWorldSpace(Point(39, 19));
    // Just outside the long side: inside only if the turn were ignored.
    const Point beside = item->convertToWorldSpace(Point(20, 21));
    tap(centre);
    EXPECT_EQ(activations, 1);
    tap(farCorner);
    EXPECT_EQ(activations, 2);
    tap(beside);
    EXPECT_EQ(activations, 2);
    // After a quarter turn of a 40 x 20 box scaled 2, the box is 40 wide, 80 high on screen.
    EXPECT_NEAR(
        item->convertToWorldSpace(Point(40, 20)).x - item->convertToWorldSpace(Point(0, 0)).x, 40,
        0.01);
}

TEST_F(MenuTest, MissingSelectedAndDisabledImagesFallBackToNormal) {
    Node* only = image(30, 30);
    MenuItemSprite* plain = MenuItemSprite::create(only, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(30, 30));
    // With no selected image, the normal one must stay visible, or the held item would vanish.
    plain->selected();
    EXPECT_TRUE(only->isVisible());
    plain->setEnabled(false);
    EXPECT_TRUE(only->isVisible());
    // The normal image is the one that is required: without it, create returns null even when a
    // selected image is given.
    EXPECT_EQ(MenuItemSprite::create(nullptr, image(1, 1), nullptr), nullptr);
}

TEST_F(MenuTest, TopmostOfOverlappingItemsWins) {
    std::vector<std::string> log;
    MenuItemSprite* above = MenuItemSprite::create(image(40, 20), nullptr, nullptr,
                                                   [&](MenuItem*) { log.push_back("above"); });
    MenuItemSprite* later = MenuItemSprite::create(image(40, 20), nullptr, nullptr,
                                                   [&](MenuItem*) { log.push_back("later"); });
    above->setPosition(Point(100, 200));
    later->setPosition(Point(100, 200));
    menu->addChild(above, 5);
    menu->addChild(later, 0);  // same z as item but added after it
    tap(Point(100, 200));
    // With the z 5 item hidden, two items with equal z remain under the point, and the one added
    // later wins.
    above->setVisible(false);
    tap(Point(100, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"above", "later"}));
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, HandlerMayRemoveTheMenuAndLeavingTheSceneUnregisters) {
    // The menu leaves the scene while it is still handling the touch that called this, so it must
    // outlive the call.
    item->setHandler([this](MenuItem*) {
        ++activations;
        menu->removeFromParent(true);
    });
    EXPECT_TRUE(touches.isRegistered(menu));
    tap(Point(100, 200));
    EXPECT_EQ(activations, 1);
    Director::instance().mainLoop(0.f);  // the pool lets go of the removed menu
    // A menu still registered would be called here after being released, or would raise the count
    // to 2.
    tap(Point(100, 200));
    EXPECT_EQ(activations, 1);
}

// Touch 1 is not taken while touch 0 holds the item, so its end activates nothing and leaves touch
// 0's hold in place.
TEST_F(MenuTest, OnlyOneTouchAtATimeHoldsTheMenu) {
    touches.handleTouchBegan(0, Point(100, 200));
    touches.handleTouchBegan(1, Point(100, 200));
    touches.handleTouchEnded(1, Point(100, 200));
    EXPECT_EQ(activations, 0);
    touches.handleTouchEnded(0, Point(100, 200));
    EXPECT_EQ(activations, 1);
}

}  // namespace

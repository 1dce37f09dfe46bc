/*
 * Follows a message box from its fade-in through a button press and the fade-out to the report to
 * its owner and its destruction. The fixture shows a scene and Open lays a WatchedBox over it. The
 * scene collects the results while the box writes its hook calls to the fixture's hooks, so the
 * order of the two can be compared. While the box is there, touches and the back key must not
 * reach the scene; once it is gone, they must again.
 */
#include "ui/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/TouchDispatcher.h"

namespace {

using uitest::TestScene;
using Callback = fund::BindMember0<TestScene, void (TestScene::*)(void*, int)>;
using Box = CMessageBox<Callback>;

// A box that logs its hooks (with the results its owner has had so far) and its end.
class WatchedBox : public Box {
public:
    // The log is kept by reference and written to even by the destructor, so it must outlive the
    // box, and the owner must live at least until OnHide.
    WatchedBox(const char* picture, TestScene* owner, std::vector<std::string>& hookLog)
        : Box(picture, "Review", "Cancel", owner, Callback(owner, &TestScene::OnResult)),
          scene(owner),
          hooks(hookLog) {}
    ~WatchedBox() override { hooks.push_back("destroyed"); }
    void OnShow() override { hooks.push_back("show"); }
    // Notes how many results the owner holds at this moment, so "hide after 1" proves that the
    // report came before the hook.
    void OnHide() override {
        hooks.push_back("hide after " + std::to_string(scene->results.size()));
    }

    using Box::background;
    using Box::button1;
    using Box::button2;
    using Box::button3;
    using Box::dimLayer;

private:
    TestScene* scene;
    std::vector<std::string>& hooks;
};

::testing::AssertionResult Near(const plat::Point& a, const plat::Point& b) {
    if (std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

class MessageBoxTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The scene takes touches and shows its close button, so input leaking through the box
        // would appear in touches or closes.
        scene = show(new TestScene(&log, true, true, SceneCode::MainMenu));
        // Counted once the scene has its own listener, so an open box must make it one more.
        listeners = plat::KeyDispatcher::instance().count();
    }
    // The review prompt, as its owner makes it.
    WatchedBox* Open(const char* picture = "reviewdialog") {
        // The box is a child of the scene as soon as its constructor returns, and the scene keeps
        // it alive once the reference from new is given up. The pointer returned is good only
        // until the box has faded out.
        auto* box = new WatchedBox(picture, scene, hooks);
        box->autorelease();
        return box;
    }
    // Where a button of the box stands on the screen, by the layout of the box: thirds of
    // the background, 10 units outwards, 40 units above its bottom edge.
    static plat::Point ButtonOnScreen(WatchedBox* box, int number) {
        // Needs a box with a background. For 280 x 180, button 1 has x = 280 / 3 - 10 = 83.33,
        // which is 160 + 83.33 - 140 = 103.33 on the screen; button 2 comes to 216.67. Both stand
        // at y = 240 + 40 - 90 = 190.
        const plat::Size size = box->background->getContentSize();
        const float x = number == 1 ? size.width / 3 - 10 : 2 * size.width / 3 + 10;
        return plat::Point(160 + x - size.width / 2, 240 + 40 - size.height / 2);
    }
    bool InScene(plat::Node* node) const {
        const auto& children = scene->getChildren();
        return std::find(children.begin(), children.end(), node) != children.end();
    }

    TestScene* scene = nullptr;
    std::size_t listeners = 0;
    std::vector<std::string> hooks;
};

TEST_F(MessageBoxTest, FadesInOverADimmedScreen) {
    WatchedBox* box = Open();
    EXPECT_EQ(box->getParent(), scene);
    EXPECT_EQ(box->getZOrder(), 1001);
    EXPECT_EQ(box->getPosition(), plat::Point(160, 240));
    EXPECT_TRUE(plat::TouchDispatcher::instance().isRegistered(box));
    EXPECT_EQ(plat::KeyDispatcher::instance().count(), listeners + 1);
    ASSERT_NE(box->dimLayer, nullptr);
    // Relative to the box at (160, 240), this puts the layer's corner at the screen's origin, so
    // its 320 x 480 cover the whole screen.
    EXPECT_EQ(box->dimLayer->getPosition(), plat::Point(-160, -240));
    EXPECT_EQ(box->dimLayer->getContentSize(), plat::Size(320, 480));
    EXPECT_EQ(box->dimLayer->getOpacity(), 64);
    EXPECT_EQ(box->dimLayer->getColor().r, 64);
    ASSERT_NE(box->background, nullptr);
    EXPECT_EQ(box->background->getContentSize(), plat::Size(280, 180));
    ASSERT_NE(box->button1, nullptr);
    ASSERT_NE(box->button2, nullptr);
    EXPECT_EQ(box->button3, nullptr);
    EXPECT_TRUE(Near(box->button1->getPosition() + plat::Point(160, 240), ButtonOnScreen(box, 1)));
    EXPECT_TRUE(Near(box->button2->getPosition() + plat::Point(160, 240), ButtonOnScreen(box, 2)));

    // At 0.25 the fade must be partway and the show hook still silent; at 0.55 in total the box is
    // opaque and the hook has run once.
    frames(0.25f);
    EXPECT_GT(box->background->getOpacity(), 0);
    EXPECT_LT(box->background->getOpacity(), 255);
    EXPECT_TRUE(hooks.empty());
    frames(0.3f);
    EXPECT_EQ(box->background->getOpacity(), 255);
    EXPECT_EQ(hooks, std::vector<std::string>{"show"});
}

TEST_F(MessageBoxTest, ReportsTheFirstButtonOnceAfterTheFadeOutAndGoes) {
    WatchedBox* box = Open();
    tap(ButtonOnScreen(box, 1));  // buttons work while the box fades in
    frames(0.3f);
    tap(ButtonOnScreen(box, 2));
    EXPECT_EQ(clicks(), 2) << "the second press only clicks";
    frames(0.1f);
    // Had the second press started the fade-out afresh, the opacity would be high again so soon
    // after it.
    EXPECT_LT(box->background->getOpacity(), 100) << "the fade-out goes on, not again";
    EXPECT_TRUE(scene->results.empty()) << "reported only once faded out";
    EXPECT_TRUE(InScene(box));
    frames(0.2f);
    EXPECT_EQ(scene->results, std::vector<int>{1});
    // The callback hands over a void pointer, so the expected value is converted through Box
    // first, to compare the address of that base part.
    EXPECT_EQ(scene->boxes, std::vector<void*>{static_cast<Box*>(box)});
    EXPECT_EQ(hooks, (std::vector<std::string>{"show", "hide after 1", "destroyed"}));
    EXPECT_EQ(plat::KeyDispatcher::instance().count(), listeners);
    EXPECT_FALSE(plat::TouchDispatcher::instance().isRegistered(box));
    // More time must not bring a second report.
    frames(1);
    EXPECT_EQ(scene->results, std::vector<int>{1});
}

TEST_F(MessageBoxTest, TheBackKeyPressesTheSecondButtonAndNeverReachesTheScene) {
    Open();
    frames(0.6f);
    EXPECT_TRUE(backKey());
    EXPECT_EQ(clicks(), 2) << "button 2, then button 1 only clicking";
    EXPECT_EQ(scene->closes, 0);
    // The box still takes the key while it fades out; otherwise the scene would close beneath it.
    // The result stays 2, as button 2 was pressed first.
    EXPECT_TRUE(backKey());
    EXPECT_EQ(scene->closes, 0);
    frames(0.6f);
    EXPECT_EQ(scene->results, std::vector<int>{2});
    EXPECT_EQ(hooks, (std::vector<std::string>{"show", "hide after 1", "destroyed"}));
    EXPECT_TRUE(backKey());
    EXPECT_EQ(scene->closes, 1) << "with the box gone the scene has the key again";
}

TEST_F(MessageBoxTest, TouchesOffTheButtonsGoNowhere) {
    WatchedBox* box = Open();
    frames(0.6f);
    const plat::Point misses[] = {
        {10, 10},    // the dimmed screen
        {160, 300},  // the box's own picture
        {305, 465},  // the scene's close button under the dimmed screen
    };
    for (const plat::Point& p : misses) tap(p);
    EXPECT_EQ(scene->touches, 0);
    EXPECT_EQ(scene->closes, 0);
    EXPECT_EQ(clicks(), 0);
    // Time alone must not close the box after the missed taps.
    frames(1);
    EXPECT_TRUE(scene->results.empty());
    EXPECT_TRUE(InScene(box));

    tap(ButtonOnScreen(box, 2));
    frames(0.6f);
    EXPECT_EQ(scene->results, std::vector<int>{2});
    // The same point as the first miss above, so only the box's absence explains that the scene
    // now gets the touch.
    tap(plat::Point(10, 10));
    EXPECT_EQ(scene->touches, 1) << "with the box gone the scene has the touches again";
}

// Without a background there is no layout to aim a tap by, so the back key does the closing. The
// result and the destruction must not depend on that picture.
TEST_F(MessageBoxTest, ABoxWithoutItsPictureStillCloses) {
    WatchedBox* box = Open("no_such_dialog");
    EXPECT_EQ(box->background, nullptr);
    EXPECT_TRUE(backKey());
    frames(0.6f);
    EXPECT_EQ(scene->results, std::vector<int>{2});
    EXPECT_EQ(hooks.back(), "destroyed");
}

}  // namespace

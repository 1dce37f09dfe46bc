/*
 * Checks nodes in two ways. The transform and child tests work on bare nodes and compare computed
 * points, boxes and tags, without drawing a frame. The drawing tests put probe nodes into a
 * running scene; the probes note what happens to them in one shared journal, and the order of its
 * entries is what is compared. That journal keeps growing until it is cleared, so a test clears it
 * just before the frame it wants to look at, or expects the earlier entries too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GraphFixture.h"
#include "Probes.h"
#include "plat/core/AutoreleasePool.h"

using namespace graphtest;
using plat::Node;
using plat::Point;
using plat::RefPtr;

namespace {

::testing::AssertionResult samePoint(const Point& a, const Point& e) {
    // Sines and cosines in floats rarely come out exact, so each coordinate may be off by just
    // under 0.001.
    if (std::fabs(a.x - e.x) < 1e-3f && std::fabs(a.y - e.y) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") expected (" << e.x << ", " << e.y << ")";
}

}  // namespace

TEST(NodeTransformTest, PositionAnchorScaleAndClockwiseRotation) {
    // One node's settings, with a point in its own space and the same point in world space. The
    // content size is 100 x 60 in every case, which puts a centred anchor at (50, 30).
    struct Case {
        const char* what;
        Point position, anchor;
        float scaleX, scaleY, rotation;
        Point local, world;
    };
    // A point is taken relative to the anchor, scaled, turned, then moved to the position. For
    // "scale about the anchor", (100, 60) - (50, 30) = (50, 30), scaled to (100, 90), plus (100,
    // 100) gives (200, 190).
    const Case cases[] = {
        {"anchor at origin", Point(10, 20), Point(0, 0), 1, 1, 0, Point(3, 4), Point(13, 24)},
        {"centred anchor", Point(10, 20), Point(0.5f, 0.5f), 1, 1, 0, Point(0, 0), Point(-40, -10)},
        {"scale about the anchor", Point(100, 100), Point(0.5f, 0.5f), 2, 3, 0, Point(100, 60),
         Point(200, 190)},
        // A quarter turn clockwise: the node's x axis points down the screen.
        {"rotation 90", Point(100, 100), Point(0, 0), 1, 1, 90, Point(10, 0), Point(100, 90)},
        {"rotation 90, y axis", Point(100, 100), Point(0, 0), 1, 1, 90, Point(0, 10),
         Point(110, 100)},
        {"rotation about centre", Point(100, 100), Point(0.5f, 0.5f), 1, 1, 180, Point(0, 0),
         Point(150, 130)},
        {"mirrored", Point(0, 0), Point(0, 0), -1, 1, 0, Point(5, 5), Point(-5, 5)},
    };
    for (const Case& c : cases) {
        RefPtr<Node> node(Node::create());
        node->setContentSize(plat::Size(100, 60));
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        EXPECT_TRUE(samePoint(node->convertToWorldSpace(c.local), c.world)) << c.what;
        // The way back must undo the same transform, so each row tests the inverse as well.
        EXPECT_TRUE(samePoint(node->convertToNodeSpace(c.world), c.local)) << c.what;
    }
}

TEST(NodeTransformTest, ParentChainsAndCachedTransformsFollowChanges) {
    RefPtr<Node> root(Node::create());
    Node* parent = Node::create();
    Node* child = Node::create();
    root->addChild(parent);
    parent->addChild(child);
    parent->setPosition(100, 50);
    parent->setScale(2);
    child->setPosition(10, 0);
    // (1, 1) plus the child's (10, 0) is (11, 1), doubled (22, 2), plus the parent's (100, 50)
    // gives (122, 52). This first read also gives the nodes a transform to cache.
    EXPECT_TRUE(samePoint(child->convertToWorldSpace(Point(1, 1)), Point(122, 52)));
    parent->setRotation(90);  // the cached transform must notice
    // A clockwise quarter turn takes (x, y) to (y, -x): (22, 2) becomes (2, -22), plus (100, 50)
    // gives (102, 28).
    EXPECT_TRUE(samePoint(child->convertToWorldSpace(Point(1, 1)), Point(102, 28)));
    EXPECT_TRUE(samePoint(child->convertToNodeSpace(Point(102, 28)), Point(1, 1)));
    // The change now comes from two levels up, while parent and child themselves stay untouched.
    root->setPosition(-100, 0);
    EXPECT_TRUE(samePoint(child->convertToWorldSpace(Point(1, 1)), Point(2, 28)));
}

TEST(NodeTransformTest, BoundingBoxIsInTheParentSpace) {
    RefPtr<Node> node(Node::create());
    node->setContentSize(plat::Size(40, 20));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(100, 100);
    EXPECT_EQ(node->boundingBox(), plat::Rect(80, 90, 40, 20));
    // The turn about the centre swaps the sides: the box is 20 x 40 and starts at 100 - 10 = 90
    // and 100 - 20 = 80.
    node->setRotation(90);
    const plat::Rect turned = node->boundingBox();
    EXPECT_NEAR(turned.origin.x, 90, 1e-3);
    EXPECT_NEAR(turned.origin.y, 80, 1e-3);
    EXPECT_NEAR(turned.size.width, 20, 1e-3);
    EXPECT_NEAR(turned.size.height, 40, 1e-3);
}

class NodeDrawTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        // The journal outlives a single test, so entries left by an earlier one have to go.
        journal().clear();
        scene_ = plat::Scene::create();
        plat::Director::instance().runWithScene(scene_);
    }
    plat::Scene* scene_ = nullptr;
};

TEST_F(NodeDrawTest, ZOrderWithStableOrderForEqualZ) {
    auto* parent = ProbeNode::create("parent");
    scene_->addChild(parent);
    parent->addChild(ProbeNode::create("top"), 5);
    parent->addChild(ProbeNode::create("a"), 0);
    parent->addChild(ProbeNode::create("behind"), -1);
    parent->addChild(ProbeNode::create("b"), 0);
    auto* moved = ProbeNode::create("moved");
    parent->addChild(moved, 0);
    parent->addChild(ProbeNode::create("c"), 0);
    // The z order changes after the node was added among its equals, so the children must be
    // sorted again; it then comes after "top" with its 5.
    moved->setZOrder(9);
    // Adding to the running scene has already noted the nodes' entering, which would spoil the
    // exact comparison below.
    journal().clear();
    frame();
    // Children with a negative z are drawn before their parent, the others after it; a, b and c
    // share z 0 and keep the order they were added in.
    EXPECT_EQ(journal(), (std::vector<std::string>{"behind draw", "parent draw", "a draw", "b draw",
                                                   "c draw", "top draw", "moved draw"}));
}

TEST_F(NodeDrawTest, InvisibleNodesDrawNothingBelowThemButStillUpdate) {
    auto* hidden = ProbeNode::create("hidden");
    auto* inside = ProbeNode::create("inside");
    hidden->addChild(inside);
    scene_->addChild(hidden);
    hidden->setVisible(false);
    inside->scheduleUpdate();
    journal().clear();
    frame(0.1f);
    // The comparison is exact, so it also proves that neither node was drawn.
    EXPECT_EQ(journal(), (std::vector<std::string>{"inside update"}));
    hidden->setVisible(true);
    journal().clear();
    frame(0.1f);
    // The update is still scheduled and may be noted as well, so only the presence of the draws is
    // checked.
    EXPECT_TRUE(noted("hidden draw"));
    EXPECT_TRUE(noted("inside draw"));
}

TEST_F(NodeDrawTest, OpacityMultipliesDownTheTree) {
    auto* outer = ProbeNode::create("outer");
    auto* inner = ProbeNode::create("inner");
    outer->addChild(inner);
    scene_->addChild(outer);
    outer->setOpacity(128);
    inner->setOpacity(128);
    frame();
    EXPECT_NEAR(outer->lastOpacity, 128 / 255.0f, 1e-4);
    // Half of a half: 0.502 * 0.502 is about 0.252. The product goes only to the drawing; the
    // node's own value stays 128, as checked next.
    EXPECT_NEAR(inner->lastOpacity, (128 / 255.0f) * (128 / 255.0f), 1e-4);
    EXPECT_EQ(inner->getOpacity(), 128);
}

TEST_F(NodeDrawTest, EnterAndExitFollowTheRunningScene) {
    auto* branch = ProbeNode::create("branch");
    auto* leaf = ProbeNode::create("leaf");
    branch->addChild(leaf);
    EXPECT_FALSE(leaf->isRunning());
    // The scene has been running since SetUp, so adding the branch makes both nodes enter at once,
    // with no frame needed.
    scene_->addChild(branch);
    EXPECT_TRUE(branch->isRunning());
    EXPECT_TRUE(leaf->isRunning());
    // Children have entered by the time their parent's onEnter returns.
    EXPECT_EQ(journal(), (std::vector<std::string>{"leaf enter", "branch enter"}));
    // Keeps the branch, and with it the leaf, alive after the removal, since the leaf is still
    // read below.
    RefPtr<Node> keep(branch);
    branch->removeFromParent();
    EXPECT_FALSE(leaf->isRunning());
    // The journal was not cleared, so the entering is still in front. Leaving runs the other way
    // round: the parent first, then its child.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"leaf enter", "branch enter", "branch exit", "leaf exit"}));
}

// Walks through the three forms of addChild: the child alone keeps its own z and tag, a given z
// replaces only the z, and a given z and tag replace both.
TEST(NodeChildrenTest, AddingKeepsTheChildsOwnTagAndZUnlessGiven) {
    RefPtr<Node> parent(Node::create());
    Node* tagged = Node::create();
    tagged->setTag(42);
    tagged->setZOrder(3);
    parent->addChild(tagged);
    EXPECT_EQ(parent->getChildByTag(42), tagged);
    EXPECT_EQ(tagged->getZOrder(), 3);
    Node* placed = Node::create();
    placed->setTag(7);
    parent->addChild(placed, -2);
    EXPECT_EQ(placed->getTag(), 7);
    EXPECT_EQ(placed->getZOrder(), -2);
    Node* retagged = Node::create();
    retagged->setTag(5);
    parent->addChild(retagged, 1, 9);
    EXPECT_EQ(parent->getChildByTag(9), retagged);
    // The old tag must be gone, not kept beside the new one.
    EXPECT_EQ(parent->getChildByTag(5), nullptr);
    // No frame runs in this test, so the pool that create() uses is emptied by hand.
    plat::AutoreleasePool::instance().drain();
}

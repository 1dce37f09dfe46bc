/*
 * Checks who owns a node and when it dies. A created node starts with one reference that the
 * autorelease pool gives up when a frame drains it, so it survives only if a RefPtr, a parent or a
 * plain retain has taken another. The probe nodes note their destruction, exit and updates in a
 * shared journal, and the tests read the order of events from there. The last two tests follow
 * what removal from a running scene does to actions and updates.
 */
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "Probes.h"
#include "plat/core/AutoreleasePool.h"
#include "plat/graph/Actions.h"

using namespace graphtest;
using plat::AutoreleasePool;
using plat::Node;
using plat::RefPtr;

class RefTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        // The journal is shared, so it is emptied last; an entry left from before could otherwise
        // satisfy noted().
        journal().clear();
    }
};

TEST_F(RefTest, AutoreleasedObjectLivesUntilTheFrameDrainsThePool) {
    Node* node = ProbeNode::create("a");
    // This one reference is the pool's, so the node may be used until the frame ends without
    // anyone retaining it.
    EXPECT_EQ(node->referenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::instance().contains(node));
    frame();
    EXPECT_TRUE(noted("a destroyed"));
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(RefTest, RetainedObjectSurvivesTheDrainAndDiesOnLastRelease) {
    RefPtr<Node> keep(ProbeNode::create("a"));
    // One reference belongs to the pool and one to keep. The drain takes the first away, which
    // leaves 1.
    EXPECT_EQ(keep->referenceCount(), 2u);
    frame();
    EXPECT_FALSE(noted("a destroyed"));
    EXPECT_EQ(keep->referenceCount(), 1u);
    RefPtr<Node> copy = keep;
    EXPECT_EQ(keep->referenceCount(), 2u);
    keep = nullptr;
    EXPECT_FALSE(noted("a destroyed"));
    copy.reset();
    EXPECT_TRUE(noted("a destroyed"));
}

TEST_F(RefTest, ObjectsAutoreleasedWhileDrainingAreReleasedInTheSameDrain) {
    // A destructor that autoreleases something must not leave it for a later frame.
    struct Chain : Node {
        // Runs in the middle of the drain and puts a new object into the pool that is being
        // emptied.
        ~Chain() override { ProbeNode::create("late"); }
    };
    (new Chain())->autorelease();
    AutoreleasePool::instance().drain();
    EXPECT_TRUE(noted("late destroyed"));
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(RefTest, ParentOwnsItsChildren) {
    RefPtr<Node> parent(ProbeNode::create("parent"));
    Node* child = ProbeNode::create("child");
    Node* grandchild = ProbeNode::create("grandchild");
    parent->addChild(child);
    // The last argument is the tag by which getChildByTag finds the node below.
    child->addChild(grandchild, 0, 7);
    frame();  // drops the creators' references
    EXPECT_FALSE(noted("child destroyed"));
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(child->getChildByTag(7), grandchild);
    EXPECT_EQ(child->getChildByTag(8), nullptr);

    // This was the last reference to the parent. It releases the child, which in turn releases the
    // grandchild, so the whole branch goes at once.
    parent = nullptr;
    EXPECT_TRUE(noted("parent destroyed"));
    EXPECT_TRUE(noted("child destroyed"));
    EXPECT_TRUE(noted("grandchild destroyed"));
}

TEST_F(RefTest, RemovingAChildReleasesIt) {
    RefPtr<Node> parent(Node::create());
    RefPtr<Node> kept(ProbeNode::create("kept"));
    parent->addChild(kept.get());
    parent->addChild(ProbeNode::create("dropped"), 0, 3);
    frame();
    parent->removeChildByTag(3);
    // After the drain the parent held the only reference, so removal destroys the node at once,
    // without waiting for another frame. The kept node has a RefPtr as well and ends with a count
    // of 1.
    EXPECT_TRUE(noted("dropped destroyed"));
    kept->removeFromParent();
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->referenceCount(), 1u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(RefTest, RemovingWithCleanupStopsActionsAndUpdatesOfTheWholeBranch) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    auto* branch = ProbeNode::create("branch");
    auto* leaf = ProbeNode::create("leaf");
    branch->addChild(leaf);
    scene->addChild(branch);
    // A quarter of a second into the one-second move gives x = 25. The hook behind it would be
    // noted if the sequence ever came to its end.
    leaf->runAction(plat::Sequence::create(plat::MoveTo::create(1, plat::Point(100, 0)),
                                           StopHook::create("hook")));
    leaf->scheduleUpdate();
    frame(0.25f);
    ASSERT_TRUE(noted("leaf update"));
    ASSERT_EQ(leaf->numberOfRunningActions(), 1u);
    const plat::Point moved = leaf->getPosition();
    EXPECT_FLOAT_EQ(moved.x, 25);

    // Removal drops the scene's reference, the last one after the frame. Without this one the
    // branch would be destroyed together with leaf, which is still read below.
    RefPtr<Node> keep(branch);
    branch->removeFromParent(true);
    EXPECT_TRUE(noted("leaf exit"));
    EXPECT_EQ(leaf->numberOfRunningActions(), 0u);
    // The update from the first frame is still in the journal and would hide whether a new one
    // arrives.
    journal().clear();
    frame(1);
    EXPECT_EQ(leaf->getPosition(), moved);
    EXPECT_FALSE(noted("leaf update"));
    // Stopped early: the hook at the end of the sequence never runs.
    EXPECT_FALSE(noted("hook stopped"));
}

TEST_F(RefTest, RemovingWithoutCleanupKeepsActionsForWhenTheNodeComesBack) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    node->runAction(plat::MoveTo::create(1, plat::Point(100, 0)));
    frame(0.5f);
    node->removeFromParent(false);
    frame(0.25f);  // not running: the action waits
    // Half of the move was done before removal, and the frame spent outside the scene does not
    // count. Once back, another quarter second takes x from 50 to 75, so the action goes on where
    // it stopped.
    EXPECT_FLOAT_EQ(node->getPosition().x, 50);
    scene->addChild(node.get());
    frame(0.25f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 75);
}

/*
 * Checks that a CSpiderAction makes its bound call exactly once when it runs, and not at all when
 * its node is removed before its turn. Ends supplies the methods that get bound and records the
 * calls. Each test starts actions on a node in the running scene, steps frames and compares the
 * record.
 */
#include "ui/SpiderAction.h"

#include <vector>

#include "UiFixture.h"
#include "foundation/Delegate.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"

namespace {

// Gives a node in the running scene for the actions to run on.
class SpiderActionTest : public uitest::UiTest {
protected:
    // The scene keeps the node through addChild, so the returned pointer is borrowed and good only
    // while the node stays in the tree.
    static plat::Node* RunningNode() {
        plat::Scene* scene = plat::Scene::create();
        plat::Director::instance().runWithScene(scene);
        plat::Node* node = plat::Node::create();
        scene->addChild(node);
        return node;
    }
};

struct Ends {
    void Done() { ++done; }
    void Result(int value) { results.push_back(value); }
    int done = 0;
    std::vector<int> results;
};

using DoneCall = fund::BindMember0<Ends, void (Ends::*)()>;
using ResultCall = fund::BindMember1<Ends, void (Ends::*)(int), int>;

TEST_F(SpiderActionTest, CallsOnceWhenTheSequenceItEndsFinishes) {
    Ends ends;
    plat::Node* node = RunningNode();
    node->runAction(plat::Sequence::create(
        plat::FadeOut::create(0.5f),
        CSpiderAction<ResultCall>::create(fund::Bind1(&ends, &Ends::Result, 2))));
    node->runAction(CSpiderAction<DoneCall>::create(fund::Bind0(&ends, &Ends::Done)));
    frames(0.25f);
    EXPECT_EQ(ends.done, 1) << "run alone, it calls after its one step";
    EXPECT_TRUE(ends.results.empty());
    // Brings the total to 33 frames, or 0.55 s, just past the 0.5 s fade, so the call after it is
    // due.
    frames(0.3f);
    EXPECT_EQ(ends.results, std::vector<int>{2});
    EXPECT_EQ(node->getOpacity(), 0) << "called once the fade is complete";
    frames(1);
    EXPECT_EQ(ends.results, std::vector<int>{2});
    EXPECT_EQ(ends.done, 1);
}

TEST_F(SpiderActionTest, AnActionDroppedEarlyNeverCalls) {
    Ends ends;
    plat::Node* node = RunningNode();
    node->runAction(
        plat::Sequence::create(plat::FadeIn::create(0.5f),
                               CSpiderAction<DoneCall>::create(fund::Bind0(&ends, &Ends::Done))));
    frames(0.25f);
    // Removed halfway through the fade with cleanup on, which stops the sequence before its second
    // action begins.
    node->removeFromParent(true);
    frames(1);
    EXPECT_EQ(ends.done, 0);
}

}  // namespace

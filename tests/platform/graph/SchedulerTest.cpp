/*
 * Checks in which order scheduled targets are updated, and what pausing, adding and removing do to
 * that order. The first tests drive a scheduler of their own with targets that write their names
 * into one log, and compare the whole log after each update. The last one goes through the
 * director's frames and a node in a scene, and reads the probes' journal instead.
 */
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "Probes.h"
#include "plat/graph/Scheduler.h"

using namespace graphtest;

namespace {

struct Recorder : plat::UpdateTarget {
    Recorder(std::string n, std::vector<std::string>& log) : name(std::move(n)), calls(log) {}
    void update(float) override {
        calls.push_back(name);
        if (action) action();
    }
    std::string name;
    // A reference, so that all recorders of a test write into one log and their relative order can
    // be seen. The log must outlive them.
    std::vector<std::string>& calls;
    std::function<void()> action;
};

}  // namespace

TEST(SchedulerTest, LowerPrioritiesFirstAndEqualPrioritiesInTheOrderAdded) {
    plat::Scheduler scheduler;
    std::vector<std::string> calls;
    Recorder timers("timers", calls), a("a", calls), b("b", calls), early("early", calls),
        c("c", calls);
    // Added first but given the highest number, so running last shows that priority outweighs the
    // order of adding.
    scheduler.scheduleUpdate(&timers, 1);
    scheduler.scheduleUpdate(&a, 0);
    scheduler.scheduleUpdate(&b, 0);
    scheduler.scheduleUpdate(&early, -5);
    scheduler.scheduleUpdate(&c, 0);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "a", "b", "c", "timers"}));
}

TEST(SchedulerTest, ChangesDuringAnUpdateAreSafe) {
    plat::Scheduler scheduler;
    std::vector<std::string> calls;
    Recorder a("a", calls), b("b", calls), late("late", calls);
    // a removes b (which must not run any more) and adds late (which runs next time).
    a.action = [&] {
        scheduler.unscheduleUpdate(&b);
        // At -1 late belongs before a, whose turn has already come, so it misses this pass and
        // leads the next one.
        scheduler.scheduleUpdate(&late, -1);
        a.action = nullptr;
    };
    scheduler.scheduleUpdate(&a, 0);
    scheduler.scheduleUpdate(&b, 0);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "a"}));
    EXPECT_FALSE(scheduler.isScheduled(&b));
}

TEST(SchedulerTest, PausedTargetsKeepTheirPlace) {
    plat::Scheduler scheduler;
    std::vector<std::string> calls;
    Recorder a("a", calls), b("b", calls);
    // Starts paused. It was added before b, so once resumed it must run before b and not join at
    // the end.
    scheduler.scheduleUpdate(&a, 0, true);
    scheduler.scheduleUpdate(&b, 0);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    scheduler.resumeTarget(&a);
    calls.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

class NodeSchedulingTest : public GraphTest {};

TEST_F(NodeSchedulingTest, NodesUpdateOnlyWhileRunningAndStopWhenDestroyed) {
    journal().clear();
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    auto* waiting = ProbeNode::create("waiting");
    // Nothing else holds the node while it has no parent, and a frame runs before it gets one.
    waiting->retain();
    waiting->scheduleUpdate(0);
    frame(0.1f);
    EXPECT_FALSE(noted("waiting update"));
    scene->addChild(waiting);
    // From here on the scene holds the only reference, so removing the node below also destroys
    // it.
    waiting->release();
    frame(0.1f);
    EXPECT_TRUE(noted("waiting update"));
    EXPECT_FLOAT_EQ(waiting->lastDt, 0.1f);

    // Destroying a scheduled node takes it off the scheduler.
    waiting->removeFromParent(false);
    EXPECT_TRUE(noted("waiting destroyed"));
    journal().clear();
    frame(0.1f);
    EXPECT_TRUE(journal().empty());
}

#include "foundation/TimerMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plat/graph/Director.h"

namespace {

// Every event goes into one shared log as (callback name, timer id).
using Log = std::vector<std::pair<std::string, int>>;

class Recorder : public TimeCallback {
public:
    void onTime(int id) override {
        if (log) log->emplace_back(name, id);
        if (onEvent) onEvent(id);
    }

    std::string name;
    Log* log = nullptr;
    std::function<void(int)> onEvent;
};

class TimerMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            recorders[i].name = "r" + std::to_string(i);
            recorders[i].log = &log;
        }
    }
    void TearDown() override {
        for (Recorder& r : recorders) timers->delTimer(&r);
    }
    // How many events one tick of dt delivered.
    std::size_t tick(float dt) {
        const std::size_t before = log.size();
        timers->tick(dt);
        return log.size() - before;
    }

    CTimerMgr* timers = CTimerMgr::Instance();
    Recorder recorders[3];  // an array, so their addresses ascend with the index
    Log log;
};

TEST_F(TimerMgrTest, ElapsedTimeCarriesOverAndAtMostOneEventFiresATick) {
    struct Case {
        const char* what;
        std::vector<float> frames;
        std::vector<std::size_t> events;  // per frame
    };
    const Case cases[] = {
        {"quarter-second frames",
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {0, 0, 0, 1, 0, 0, 0, 1}},
        {"exact seconds", {1.0f, 1.0f}, {1, 1}},
        // 2.5 s: one now, one on the next frame, and 0.5 s left over.
        {"one long frame", {2.5f, 0.0f, 0.25f, 0.25f, 0.0f}, {1, 1, 0, 1, 0}},
        {"three seconds at once", {3.0f, 0.0f, 0.0f, 0.0f, 0.5f}, {1, 1, 1, 0, 0}},
        {"nothing before the interval", {0.5f, 0.25f, 0.125f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(timers->addTimer(&recorders[0], 1, 1.0f));
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(tick(c.frames[i]), c.events[i]) << "frame " << i;
        }
        timers->delTimer(&recorders[0]);
    }
}

TEST_F(TimerMgrTest, OneEventPerSecondOfAccumulatedFrameTime) {
    ASSERT_TRUE(timers->addTimer(&recorders[0], 1, 1.0f));
    std::vector<int> firedOnFrame;
    for (int frame = 1; frame <= 64 * 10; ++frame) {
        if (tick(1.0f / 64) != 0) firedOnFrame.push_back(frame);
    }
    EXPECT_EQ(firedOnFrame, (std::vector<int>{64, 128, 192, 256, 320, 384, 448, 512, 576, 640}));
}

TEST_F(TimerMgrTest, EventsGoByCallbackAddressThenRegistrationOrder) {
    // Registered out of order: the second recorder first, then the first one.
    ASSERT_TRUE(timers->addTimer(&recorders[1], 5, 1.0f));
    ASSERT_TRUE(timers->addTimer(&recorders[1], 2, 0.5f));
    ASSERT_TRUE(timers->addTimer(&recorders[0], 9, 1.0f));
    // The same id twice: two timers, both fire.
    ASSERT_TRUE(timers->addTimer(&recorders[0], 9, 1.0f));
    tick(1.0f);
    EXPECT_EQ(log, (Log{{"r0", 9}, {"r0", 9}, {"r1", 5}, {"r1", 2}}));
}

TEST_F(TimerMgrTest, RemovedTimersFireNoMore) {
    ASSERT_TRUE(timers->addTimer(&recorders[0], 1, 1.0f));
    ASSERT_TRUE(timers->addTimer(&recorders[1], 2, 1.0f));
    // A callback without timers: nothing changes, the others keep their elapsed time.
    tick(0.5f);
    timers->delTimer(&recorders[2]);
    EXPECT_EQ(tick(0.5f), 2u);

    timers->delTimer(&recorders[0]);
    tick(1.0f);
    tick(1.0f);
    EXPECT_EQ(log, (Log{{"r0", 1}, {"r1", 2}, {"r1", 2}, {"r1", 2}}));

    // Registering again starts afresh.
    ASSERT_TRUE(timers->addTimer(&recorders[0], 3, 1.0f));
    EXPECT_EQ(tick(0.5f), 0u);
}

TEST_F(TimerMgrTest, ACallbackRemovedDuringDeliveryGetsNoEventOfThatTick) {
    // The first recorder's event removes the second one, whose event was already due.
    recorders[0].onEvent = [this](int) { timers->delTimer(&recorders[1]); };
    ASSERT_TRUE(timers->addTimer(&recorders[0], 1, 1.0f));
    ASSERT_TRUE(timers->addTimer(&recorders[1], 2, 1.0f));
    ASSERT_TRUE(timers->addTimer(&recorders[2], 3, 1.0f));
    tick(1.0f);
    EXPECT_EQ(log, (Log{{"r0", 1}, {"r2", 3}}));
}

// A per-frame update at the default priority, which must run before the timers.
class FrameProbe : public plat::UpdateTarget {
public:
    void update(float) override { log->emplace_back("frame", 0); }
    Log* log = nullptr;
};

TEST_F(TimerMgrTest, TheFrameLoopDrivesTheTimersAfterDefaultPriorityUpdates) {
    plat::Director& director = plat::Director::instance();
    FrameProbe probe;
    probe.log = &log;
    ASSERT_TRUE(timers->addTimer(&recorders[0], 4, 1.0f));
    director.getScheduler().scheduleUpdate(&probe);
    director.mainLoop(1.0f);
    // A paused director delivers no frame time, so the timers stand still.
    director.pause();
    director.mainLoop(1.0f);
    director.resume();
    director.getScheduler().unscheduleUpdate(&probe);
    EXPECT_EQ(log, (Log{{"frame", 0}, {"r0", 4}}));
    EXPECT_TRUE(director.getScheduler().isScheduled(timers));
}

}  // namespace

#pragma once

#include <map>
#include <utility>
#include <vector>

#include "plat/core/Ref.h"
#include "plat/graph/Scheduler.h"

// Receives the events of the timers it registered with CTimerMgr.
class TimeCallback {
public:
    virtual ~TimeCallback() = default;
    // id: the id the timer was registered with.
    virtual void onTime(int id) = 0;
};

// Periodic timers driven by the frame loop: they advance by frame time only, so they stop
// whenever frames stop (background, paused director). Rendering thread only.
class CTimerMgr : public plat::Ref, public plat::UpdateTarget {
public:
    struct TimerParam {
        int id;
        float interval;  // seconds
        float elapsed;   // seconds since the last firing
    };

    static CTimerMgr* Instance();

    // Adds a timer of `interval` seconds for callback (not owned; it must call delTimer before
    // it is destroyed). The same id twice makes two timers. Always true.
    bool addTimer(TimeCallback* callback, int id, float interval);
    // Removes every timer of callback; nothing happens when it has none.
    void delTimer(TimeCallback* callback);

    ~CTimerMgr() override;
    // The scheduler's per-frame call; forwards to tick.
    void update(float dt) override;
    // Until the soonest timer fires: an idle host sleeps that long.
    double secondsUntilDue() const override;
    // Advances every timer by dt seconds and delivers the due events. A timer fires at most
    // once a tick; what a long frame leaves over fires on the following ticks.
    virtual void tick(float dt);

private:
    CTimerMgr();

    std::map<TimeCallback*, std::vector<TimerParam>> timers;
    // Kept between ticks so that a tick allocates nothing once it has grown.
    std::vector<std::pair<TimeCallback*, int>> pending;
};

/*
 * Counts frame time for registered callbacks and tells them when their intervals have passed. The
 * constructor hooks the manager into the scheduler, whose update call reaches tick. There the due
 * events are first collected in pending and then delivered, so onTime may add or delete timers
 * without disturbing the walk over the map.
 */
#include "foundation/TimerMgr.h"

#include <algorithm>
#include <limits>

#include "plat/graph/Director.h"
#include "shell/GameWorld.h"

namespace {

// After the default-priority updates, so the game's own updates of a frame come first.
constexpr int kTimerPriority = 1;

}  // namespace

CTimerMgr* CTimerMgr::Instance() {
    return &CGameWorld::Current().timers.Get([] { return new CTimerMgr(); });
}

CTimerMgr::CTimerMgr() {
    plat::Director::instance().getScheduler().scheduleUpdate(this, kTimerPriority, false);
}

CTimerMgr::~CTimerMgr() { plat::Director::instance().getScheduler().unscheduleUpdate(this); }

bool CTimerMgr::addTimer(TimeCallback* callback, int id, float interval) {
    timers[callback].push_back(TimerParam{id, interval, 0.0f});
    return true;
}

void CTimerMgr::delTimer(TimeCallback* callback) { timers.erase(callback); }

void CTimerMgr::update(float dt) { tick(dt); }

double CTimerMgr::secondsUntilDue() const {
    // With no timers the result stays at the largest double; a timer that still owes a firing
    // counts as 0.
    double soonest = std::numeric_limits<double>::max();
    for (const auto& [callback, list] : timers)
        for (const TimerParam& timer : list)
            soonest = std::min(soonest, std::max(0.0, double(timer.interval - timer.elapsed)));
    return soonest;
}

void CTimerMgr::tick(float dt) {
    pending.clear();
    for (auto& [callback, list] : timers) {
        for (TimerParam& timer : list) {
            timer.elapsed += dt;
            if (timer.elapsed >= timer.interval) {
                // Keeping the remainder preserves the average rate: with interval 1 and dt 2.5 the
                // timer fires now, keeps 1.5 and is due again on the next tick.
                timer.elapsed -= timer.interval;
                pending.emplace_back(callback, timer.id);
            }
        }
    }
    // onTime must not call tick, which would clear pending during this loop.
    for (const auto& [callback, id] : pending) {
        // A callback that removed its timers during this delivery may be on its way out.
        if (timers.count(callback) != 0) callback->onTime(id);
    }
}

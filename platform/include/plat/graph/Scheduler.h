#pragma once

#include <vector>

namespace plat {

// Something that receives a call every frame from the scheduler.
class UpdateTarget {
public:
    virtual ~UpdateTarget() = default;
    // dt: seconds of frame time since the previous call.
    virtual void update(float dt) = 0;
    // Seconds until the target has work to do; 0 (the default) wants every frame. Lets an
    // idle host sleep until then.
    virtual double secondsUntilDue() const { return 0; }
};

// Per-frame updates. Targets are called in ascending priority; equal priorities in
// the order they were scheduled. The scheduler does not own its targets: a target
// must unschedule itself before it is destroyed (Node does so on its own).
class Scheduler {
public:
    // Schedules target (again: moves it to the new priority, at the end of its group).
    // A paused entry stays in place but is not called.
    void scheduleUpdate(UpdateTarget* target, int priority = 0, bool paused = false);
    // Removes target; safe during update(), the removed target is not called again.
    void unscheduleUpdate(UpdateTarget* target);
    void pauseTarget(UpdateTarget* target);
    void resumeTarget(UpdateTarget* target);
    bool isScheduled(const UpdateTarget* target) const;
    // Calls every scheduled, unpaused target once. Targets scheduled during the
    // call start with the next one.
    void update(float dt);
    // The soonest secondsUntilDue() of the unpaused targets; a very large number for none.
    double secondsUntilDue() const;
    // Drops every entry.
    void unscheduleAll();

private:
    struct Entry {
        UpdateTarget* target;
        int priority;
        bool paused;
    };
    std::vector<Entry>::iterator find(const UpdateTarget* target);
    void insert(const Entry& entry);
    void compact();

    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    bool updating_ = false;
    bool removedDuringUpdate_ = false;
};

}  // namespace plat

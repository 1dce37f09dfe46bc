/*
 * Keeps update targets in a list sorted by priority and calls the unpaused ones in that order on
 * update(). While that walk runs the list keeps its length: a removal only nulls the entry's
 * target, and a new entry waits in added_. compact() then erases the nulled entries and merges the
 * waiting ones. Pausing, removing and querying a target therefore have to look at both lists.
 */
#include "plat/graph/Scheduler.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace plat {

std::vector<Scheduler::Entry>::iterator Scheduler::find(const UpdateTarget* target) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [target](const Entry& e) { return e.target == target; });
}

void Scheduler::insert(const Entry& entry) {
    // After every entry of the same or a lower priority, so equal priorities keep
    // the order they were scheduled in.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.priority,
                               [](int p, const Entry& e) { return p < e.priority; });
    // With priorities 0, 0, 5 in the list, a new 0 goes in at index 2, behind the other zeros and
    // ahead of the 5.
    entries_.insert(at, entry);
}

void Scheduler::scheduleUpdate(UpdateTarget* target, int priority, bool paused) {
    if (!target) return;
    // Scheduling again replaces the earlier entry, so a target has at most one live entry; it also
    // moves behind the others of its new priority.
    unscheduleUpdate(target);
    const Entry entry{target, priority, paused};
    // A target scheduled from inside an update gets its first call in the next update at the
    // earliest.
    if (updating_)
        added_.push_back(entry);
    else
        insert(entry);
}

void Scheduler::unscheduleUpdate(UpdateTarget* target) {
    auto it = find(target);
    if (it != entries_.end()) {
        if (updating_) {
            // The null stops update() from calling this target later in the same walk. Looking the
            // target up no longer matches this entry, so it can be scheduled again at once.
            it->target = nullptr;
            removedDuringUpdate_ = true;
        } else {
            entries_.erase(it);
        }
    }
    added_.erase(std::remove_if(added_.begin(), added_.end(),
                                [target](const Entry& e) { return e.target == target; }),
                 added_.end());
}

void Scheduler::pauseTarget(UpdateTarget* target) {
    auto it = find(target);
    if (it != entries_.end()) it->paused = true;
    for (Entry& e : added_)
        if (e.target == target) e.paused = true;
}

void Scheduler::resumeTarget(UpdateTarget* target) {
    auto it = find(target);
    if (it != entries_.end()) it->paused = false;
    for (Entry& e : added_)
        if (e.target == target) e.paused = false;
}

bool Scheduler::isScheduled(const UpdateTarget* target) const {
    auto match = [target](const Entry& e) { return e.target == target; };
    return std::any_of(entries_.begin(), entries_.end(), match) ||
           std::any_of(added_.begin(), added_.end(), match);
}

double Scheduler::secondsUntilDue() const {
    // Stays at the largest double when nothing is scheduled or everything is paused, so callers
    // must expect that value as "nothing due".
    double soonest = std::numeric_limits<double>::max();
    for (const std::vector<Entry>* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (e.target && !e.paused) soonest = std::min(soonest, e.target->secondsUntilDue());
    return soonest;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Indexes, not iterators: entries_ never changes size while updating_ is set.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.target && !e.paused) e.target->update(dt);
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    if (removedDuringUpdate_) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.target == nullptr; }),
                       entries_.end());
        removedDuringUpdate_ = false;
    }
    for (const Entry& e : added_) insert(e);
    added_.clear();
}

void Scheduler::unscheduleAll() {
    if (updating_) {
        for (Entry& e : entries_) e.target = nullptr;
        removedDuringUpdate_ = true;
    } else {
        entries_.clear();
    }
    added_.clear();
}

}  // namespace plat

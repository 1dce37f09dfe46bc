#pragma once

#include <map>
#include <memory>
#include <vector>

#include "plat/core/Geometry.h"
#include "plat/input/TargetedTouchDelegate.h"
#include "plat/input/Touch.h"

namespace plat {

// Hands each touch to targeted delegates ordered by priority (lower first; equal
// priorities in the order they were added). A delegate that claims a began touch gets
// that touch's moved, ended and cancelled events; when it swallows, delegates after it
// never see that touch. Delegates are not owned: remove one before it is destroyed.
//
// Changes made while an event is being delivered are safe: an added delegate takes part
// from the next event on; a removed one gets no further calls at once and leaves the list
// when the delivery is done.
class TouchDispatcher {
public:
    static TouchDispatcher& instance();

    // Adding a delegate that is already registered changes nothing.
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows);
    // The delegate's claimed touches are forgotten without a cancelled event.
    void removeDelegate(TargetedTouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TargetedTouchDelegate* delegate) const;

    // Host side: one event per call, points in scene coordinates. A began with an id that
    // is still down cancels the old touch first; moved/ended/cancelled of an unknown id are
    // ignored. A touch that begins while the director cross-fades scenes is offered to no one.
    void handleTouchBegan(int id, Point scenePoint);
    void handleTouchMoved(int id, Point scenePoint);
    void handleTouchEnded(int id, Point scenePoint);
    void handleTouchCancelled(int id, Point scenePoint);
    // Cancels every touch that is down (the host calls this when it loses the surface).
    void cancelAllTouches();

    // Number of touches currently down.
    std::size_t activeTouchCount() const { return touches_.size(); }

private:
    struct Handler {
        TargetedTouchDelegate* delegate;
        int priority;
        bool swallows;
        bool removed;
        std::vector<int> claimed;  // ids of the touches this delegate holds
    };
    enum class Phase { kMoved, kEnded, kCancelled };

    friend class Runtime;
    TouchDispatcher() = default;
    void deliver(int id, Point scenePoint, Phase phase);
    void insertSorted(Handler handler);
    void applyPending();
    Handler* find(const TargetedTouchDelegate* delegate);

    std::vector<Handler> handlers_;
    std::vector<Handler> pendingAdds_;
    int dispatchDepth_ = 0;
    // Shared so a touch outlives its own delivery even when a delegate ends it meanwhile.
    std::map<int, std::shared_ptr<Touch>> touches_;
};

}  // namespace plat

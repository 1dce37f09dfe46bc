#include "plat/input/TouchDispatcher.h"

#include <algorithm>

#include "plat/graph/Director.h"
#include "plat/system/Runtime.h"

namespace plat {

namespace {

// Keeps the dispatch depth right even when a delegate returns early from a nested event.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

bool holds(const std::vector<int>& claimed, int id) {
    return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
}

void forget(std::vector<int>& claimed, int id) {
    claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end());
}

}  // namespace

TouchDispatcher& TouchDispatcher::instance() { return Runtime::current().touches(); }

TouchDispatcher::Handler* TouchDispatcher::find(const TargetedTouchDelegate* delegate) {
    for (Handler& h : handlers_) {
        if (h.delegate == delegate && !h.removed) return &h;
    }
    return nullptr;
}

void TouchDispatcher::insertSorted(Handler handler) {
    // After every handler of the same priority, so equal priorities keep their order.
    auto at =
        std::upper_bound(handlers_.begin(), handlers_.end(), handler.priority,
                         [](int priority, const Handler& h) { return priority < h.priority; });
    handlers_.insert(at, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallows) {
    if (!delegate || find(delegate)) return;
    for (const Handler& h : pendingAdds_) {
        if (h.delegate == delegate) return;
    }
    Handler handler{delegate, priority, swallows, false, {}};
    if (dispatchDepth_ > 0) {
        pendingAdds_.push_back(std::move(handler));
    } else {
        insertSorted(std::move(handler));
    }
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    pendingAdds_.erase(std::remove_if(pendingAdds_.begin(), pendingAdds_.end(),
                                      [&](const Handler& h) { return h.delegate == delegate; }),
                       pendingAdds_.end());
    if (dispatchDepth_ > 0) {
        // The list must keep its shape while it is being walked; the mark stops every
        // further call at once.
        if (Handler* h = find(delegate)) {
            h->removed = true;
            h->claimed.clear();
        }
        return;
    }
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [&](const Handler& h) { return h.delegate == delegate; }),
                    handlers_.end());
}

void TouchDispatcher::removeAllDelegates() {
    pendingAdds_.clear();
    if (dispatchDepth_ > 0) {
        for (Handler& h : handlers_) {
            h.removed = true;
            h.claimed.clear();
        }
        return;
    }
    handlers_.clear();
}

bool TouchDispatcher::isRegistered(const TargetedTouchDelegate* delegate) const {
    for (const Handler& h : handlers_) {
        if (h.delegate == delegate && !h.removed) return true;
    }
    for (const Handler& h : pendingAdds_) {
        if (h.delegate == delegate) return true;
    }
    return false;
}

void TouchDispatcher::applyPending() {
    if (dispatchDepth_ > 0) return;
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const Handler& h) { return h.removed; }),
                    handlers_.end());
    std::vector<Handler> adds;
    adds.swap(pendingAdds_);
    for (Handler& h : adds) insertSorted(std::move(h));
}

void TouchDispatcher::handleTouchBegan(int id, Point scenePoint) {
    if (touches_.count(id)) deliver(id, touches_[id]->getLocation(), Phase::kCancelled);
    // Neither the scene going nor the one coming takes a touch while they cross-fade.
    if (Director::instance().isChangingScene()) return;

    auto touch = std::make_shared<Touch>(id, scenePoint);
    touches_[id] = touch;
    std::vector<TargetedTouchDelegate*> claimants;
    {
        DepthGuard guard(dispatchDepth_);
        // Indices stay valid: the list does not change shape while the depth is non-zero.
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i].removed) continue;
            bool claims = handlers_[i].delegate->touchBegan(touch.get());
            if (!claims || handlers_[i].removed) continue;
            handlers_[i].claimed.push_back(id);
            claimants.push_back(handlers_[i].delegate);
            if (handlers_[i].swallows) break;
        }
    }
    auto it = touches_.find(id);
    const bool stillDown = it != touches_.end() && it->second == touch;
    if (!stillDown) {
        // A delegate ended this touch while it was being offered: claims made for it would
        // otherwise catch a later touch with the same id.
        for (Handler& h : handlers_) {
            if (std::find(claimants.begin(), claimants.end(), h.delegate) != claimants.end()) {
                forget(h.claimed, id);
            }
        }
    } else if (claimants.empty()) {
        // A touch nobody holds needs no tracking; its later events are ignored.
        touches_.erase(it);
    }
    applyPending();
}

void TouchDispatcher::handleTouchMoved(int id, Point scenePoint) {
    deliver(id, scenePoint, Phase::kMoved);
}

void TouchDispatcher::handleTouchEnded(int id, Point scenePoint) {
    deliver(id, scenePoint, Phase::kEnded);
}

void TouchDispatcher::handleTouchCancelled(int id, Point scenePoint) {
    deliver(id, scenePoint, Phase::kCancelled);
}

void TouchDispatcher::cancelAllTouches() {
    std::vector<int> ids;
    for (const auto& entry : touches_) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = touches_.find(id);
        if (it != touches_.end()) deliver(id, it->second->getLocation(), Phase::kCancelled);
    }
}

void TouchDispatcher::deliver(int id, Point scenePoint, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    std::shared_ptr<Touch> touch = it->second;
    if (phase != Phase::kMoved) {
        // Out of the map before any call: a new touch with the same id started by a delegate
        // is a different touch.
        touches_.erase(it);
    }
    touch->setLocation(scenePoint);
    // The holders are fixed before any call, so claims made meanwhile (a new touch with the
    // same id) do not receive this one's events.
    std::vector<std::size_t> holders;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].removed || !holds(handlers_[i].claimed, id)) continue;
        holders.push_back(i);
        if (phase != Phase::kMoved) forget(handlers_[i].claimed, id);
    }
    {
        DepthGuard guard(dispatchDepth_);
        // Indices stay valid: the list does not change shape while the depth is non-zero.
        for (std::size_t i : holders) {
            Handler& h = handlers_[i];
            if (h.removed) continue;
            switch (phase) {
                case Phase::kMoved:
                    h.delegate->touchMoved(touch.get());
                    break;
                case Phase::kEnded:
                    h.delegate->touchEnded(touch.get());
                    break;
                case Phase::kCancelled:
                    h.delegate->touchCancelled(touch.get());
                    break;
            }
        }
    }
    applyPending();
}

}  // namespace plat

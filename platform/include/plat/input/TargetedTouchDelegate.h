#pragma once

namespace plat {

class Touch;

// Receives single touches from the TouchDispatcher. touchBegan decides whether the
// delegate claims the touch; only a claimed touch is followed by touchMoved, and ends
// with exactly one of touchEnded or touchCancelled.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    // Return true to claim the touch.
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch* /*touch*/) {}
    virtual void touchEnded(Touch* /*touch*/) {}
    virtual void touchCancelled(Touch* /*touch*/) {}
};

}  // namespace plat

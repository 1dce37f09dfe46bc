#pragma once

#include "foundation/TouchHelper.h"
#include "plat/graph/Sprite.h"

namespace plat {
class Touch;
}

// A horizontal slider of whole steps from minimum to maximum: the track "progressbar1.png"
// is the slider itself, the fill "progressbar2.png" and the knob "progressmark1.png"
// ("progressmark2.png" while held) are its children. It does not register for touches: its
// owner hands every began touch to TouchBegan first, and moved, ended and cancelled touches
// to the slider while IsMyTouchEvent. Touch points are taken as points of the slider's
// parent, so the parent must be the scene or a node that sits untransformed at its origin.
class CSliderBar : public plat::Sprite {
public:
    // Autoreleased, showing minimum; null when a frame is missing or maximum < minimum.
    static CSliderBar* CreateInstance(int minimum, int maximum);

    int GetVal() const { return minimum + offset; }
    // Moves the knob and the fill to v, clamped to minimum .. maximum; the value shown
    // already changes nothing.
    void SetVal(int v);
    // A touch is being tracked; the owner routes moved, ended and cancelled touches here.
    bool IsMyTouchEvent() const { return touch.IsInRecord(); }
    // Whether point (in the coordinates of sprite's parent) lies in the sprite's frame size
    // centred on its position, edges included.
    static bool IsIn(plat::Sprite* sprite, const plat::Point& point);
    // A point of the slider's parent in the track's own coordinates.
    plat::Point ToRealPos(const plat::Point& point) const;

    // True when the touch is claimed: it holds the knob or lies on the track.
    virtual bool TouchBegan(plat::Touch* platformTouch);
    // While the knob is held, it follows the finger and snaps to the nearest step.
    virtual void TouchMoved(plat::Touch* platformTouch);
    // A touch that began on the track jumps to the step of its last recorded point.
    virtual void TouchEnded(plat::Touch* platformTouch);
    // Releases the knob; the value stays.
    virtual void TouchCancelled(plat::Touch* platformTouch);

private:
    CSliderBar(int min, int max) : minimum(min), maximum(max), range(max - min) {}
    [[nodiscard]] bool Init();
    void ShowKnob(const char* frameName);

    int minimum;
    int maximum;
    int range;
    int offset = -1;
    // Children of the slider, which keeps them alive.
    plat::Sprite* fill = nullptr;
    plat::Sprite* knob = nullptr;
    plat::Rect trackRect;
    plat::Rect fillRect;
    // tag 0: the touch began on the track; 1: it holds the knob.
    TouchRecord touch;
};

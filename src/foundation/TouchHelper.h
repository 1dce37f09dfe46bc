#pragma once

#include "plat/core/Geometry.h"

namespace plat {
class Touch;
}

// Platform touches in scene coordinates and the design screen test.
class TouchHelper {
public:
    // Where the touch is, in scene points (origin bottom left).
    static plat::Point GetGlTouchPoint(plat::Touch* touch);
    // Whether that point lies in the design screen: 0 <= x < 320 x scale, 0 <= y < 480 x scale.
    static bool TouchIsInMap(plat::Touch* touch);
};

// One touch followed from began to ended inside its owner. Points are scene points.
class TouchRecord {
public:
    // Starts the record when the touch is in the design screen; false (not recording) when
    // it is outside. A began touch always restarts the record.
    bool Beg(int tag, plat::Touch* touch);
    // False when nothing is recorded. Otherwise currentPoint follows the touch while it is
    // in the design screen (outside, the last inside point stays) and true is returned.
    bool Record(plat::Touch* touch);
    // Whether a touch was being recorded; stops recording and keeps both points.
    bool End(plat::Touch* touch);
    bool IsInRecord() const { return inRecord; }

    // Free for the owner's drag state; set by Beg.
    int tag = 0;
    plat::Point beganPoint;
    plat::Point currentPoint;
    bool inRecord = false;
};

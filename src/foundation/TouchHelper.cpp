/*
 * Follows one touch in scene points for its owner. Beg opens the record, Record updates it and End
 * closes it, with inRecord telling the latter two whether one is open.
 */
#include "foundation/TouchHelper.h"

#include "plat/input/Touch.h"
#include "shell/Enviroment.h"

plat::Point TouchHelper::GetGlTouchPoint(plat::Touch* touch) {
    // The dispatcher already hands over scene points.
    return touch->getLocation();
}

bool TouchHelper::TouchIsInMap(plat::Touch* touch) {
    const plat::Point p = GetGlTouchPoint(touch);
    return p.x >= 0 && p.x < float(ScaleByEnv(kDesignWidth)) && p.y >= 0 &&
           p.y < float(ScaleByEnv(kDesignHeight));
}

bool TouchRecord::Beg(int newTag, plat::Touch* touch) {
    if (!TouchHelper::TouchIsInMap(touch)) {
        // The tag and points of the previous touch stay as they were.
        inRecord = false;
        return false;
    }
    inRecord = true;
    tag = newTag;
    beganPoint = currentPoint = TouchHelper::GetGlTouchPoint(touch);
    return true;
}

bool TouchRecord::Record(plat::Touch* touch) {
    if (!inRecord) return false;
    if (TouchHelper::TouchIsInMap(touch)) currentPoint = TouchHelper::GetGlTouchPoint(touch);
    return true;
}

// The position of the ending touch is not read, so currentPoint remains the last one stored by Beg
// or Record.
bool TouchRecord::End(plat::Touch*) {
    const bool wasRecording = inRecord;
    inRecord = false;
    return wasRecording;
}

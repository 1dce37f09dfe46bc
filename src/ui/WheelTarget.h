#pragma once

#include "plat/core/Geometry.h"

// A scene that the mouse wheel acts on; the host hands the running scene each turn of the
// wheel when it is one.
class CWheelTarget {
public:
    // at: the pointer in scene points; steps: notches, positive away from the player.
    virtual void OnWheel(const plat::Point& at, float steps) = 0;

protected:
    ~CWheelTarget() = default;
};

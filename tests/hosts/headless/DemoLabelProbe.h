#pragma once

#include "DemoArt.h"
#include "DemoScene.h"

namespace demoprobe {

// A design point (x right, y up).
struct DesignPoint {
    float x, y;
};

// Where the centre of a segment of digit cell `cell` (0 to 3) of the demo's four-digit label
// lands, in design units: screenshot tests probe it to read the number shown.
inline DesignPoint segmentPoint(int cell, char segment) {
    float sx = 0, sy = 0;
    driver::segmentCentre(segment, sx, sy);
    const float left = driver::DemoScene::kDigitsX - 2 * driver::demo_sizes::kDigitW;
    const float top = driver::DemoScene::kDigitsY + driver::demo_sizes::kDigitH / 2.f;
    return {left + cell * driver::demo_sizes::kDigitW + sx, top - sy};
}

}  // namespace demoprobe

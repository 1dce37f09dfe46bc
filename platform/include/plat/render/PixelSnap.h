#pragma once

#include "plat/core/Geometry.h"

namespace plat {

// Where a copy lands whose target rectangle (pixels, y down) is turned by angle degrees
// about its centre. A turn within a hair of a quarter becomes that quarter, and then the
// turned outline is put on whole pixels, so that neighbouring quads meet without a seam;
// other turns keep their rectangle.
Rect pixelSnapped(const Rect& target, double& angle);

}  // namespace plat

#include "plat/render/PixelSnap.h"

#include <cmath>

namespace plat {

namespace {

// Rounding each edge, rather than cutting the fractions off, makes adjacent quads meet
// exactly instead of leaving a one-pixel gap between them.
Rect snapped(const Rect& r) {
    const float x0 = std::round(r.minX()), y0 = std::round(r.minY());
    return Rect(x0, y0, std::round(r.maxX()) - x0, std::round(r.maxY()) - y0);
}

// A rectangle turned a quarter about its centre: its turned outline is the one that must
// land on whole pixels.
Rect snappedAcross(const Rect& r) {
    const float cx = r.minX() + r.size.width / 2, cy = r.minY() + r.size.height / 2;
    const Rect onScreen =
        snapped(Rect(cx - r.size.height / 2, cy - r.size.width / 2, r.size.height, r.size.width));
    const float sx = onScreen.minX() + onScreen.size.width / 2;
    const float sy = onScreen.minY() + onScreen.size.height / 2;
    return Rect(sx - onScreen.size.height / 2, sy - onScreen.size.width / 2, onScreen.size.height,
                onScreen.size.width);
}

}  // namespace

Rect pixelSnapped(const Rect& target, double& angle) {
    const double quarter = std::round(angle / 90) * 90;
    if (std::fabs(angle - quarter) >= 1e-3) return target;
    angle = quarter;
    return std::fmod(std::fabs(quarter), 180) == 90 ? snappedAcross(target) : snapped(target);
}

}  // namespace plat

/*
 * Inverts affine maps and finds the upright box around a mapped rectangle.
 */
#include "plat/core/AffineTransform.h"

#include <algorithm>

namespace plat {

AffineTransform AffineTransform::inverted() const {
    const float det = determinant();
    // A map that flattens the plane has no inverse; identity avoids dividing by zero.
    if (det == 0) return identity();
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // With a = d = 2, b = c = 0 and tx = 6 this gives -12 / 4 = -3.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    const Point corners[4] = {apply({rect.minX(), rect.minY()}), apply({rect.maxX(), rect.minY()}),
                              apply({rect.minX(), rect.maxY()}), apply({rect.maxX(), rect.maxY()})};
    // A turn or mirror can make any corner the extreme, so all four are compared.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace plat

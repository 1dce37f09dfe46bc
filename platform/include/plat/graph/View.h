#pragma once

#include "plat/core/Geometry.h"

namespace plat {

// Maps the design space (points, origin bottom left) onto the drawing surface
// (pixels, origin top left): one uniform factor, the smaller of the two ratios, with
// the design area centred and equal bars on the side that has room to spare.
class View {
public:
    // Surface size in pixels.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    // Design size in points; until set it equals the frame size.
    void setDesignResolutionSize(float width, float height);
    const Size& getDesignSize() const { return designSize_; }
    // Pixels per design point (1 while either size is unset or empty).
    float getScaleFactor() const { return scale_; }
    // The design area on the surface, in pixels, origin top left.
    const Rect& getViewportRect() const { return viewport_; }
    // The whole surface in design points (origin bottom left): the design area and its bars.
    Rect getVisibleRect() const;
    // A surface pixel position (origin top left) to design points (origin bottom left).
    Point convertToScene(const Point& viewPixel) const;
    // Design points (origin bottom left) to a surface pixel position (origin top left).
    Point convertToView(const Point& scenePoint) const;

private:
    void update();

    Size frameSize_;
    Size designSize_;
    bool designSet_ = false;
    float scale_ = 1;
    Rect viewport_;
};

}  // namespace plat

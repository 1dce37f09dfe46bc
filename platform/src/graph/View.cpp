/*
 * Fits the design area into the frame at one uniform scale and centres it, which leaves bars on
 * two sides when the proportions differ. Both setters end in update(), which derives scale_ and
 * viewport_ for the conversions to read. Until a design size is set, it follows the frame size.
 */
#include "plat/graph/View.h"

#include <algorithm>

#include "plat/render/RenderDevice.h"

namespace plat {

void View::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    if (!designSet_) designSize_ = frameSize_;
    update();
}

void View::setDesignResolutionSize(float width, float height) {
    designSize_ = Size(width, height);
    designSet_ = true;
    update();
}

void View::update() {
    // A new size or mapping: the whole surface is drawn again.
    RenderDevice::markChanged();
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 ||
        frameSize_.height <= 0) {
        // The conversions divide by scale_, so it must not become zero while a size is missing.
        scale_ = 1;
        viewport_ = Rect(0, 0, frameSize_.width, frameSize_.height);
        return;
    }
    // A 400x300 design in a 1000x600 frame gives min(2.5, 2) = 2, so the viewport is 800x600 at
    // (100, 0) and the visible rect runs from x = -50 with width 500.
    scale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    const float w = designSize_.width * scale_;
    const float h = designSize_.height * scale_;
    viewport_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Rect View::getVisibleRect() const {
    return Rect(-viewport_.origin.x / scale_, -viewport_.origin.y / scale_,
                frameSize_.width / scale_, frameSize_.height / scale_);
}

// View pixels count y downwards and scene points upwards, hence the flip. In that example, pixel
// (100, 0) becomes scene point (0, 300).
Point View::convertToScene(const Point& viewPixel) const {
    return Point((viewPixel.x - viewport_.origin.x) / scale_,
                 designSize_.height - (viewPixel.y - viewport_.origin.y) / scale_);
}

Point View::convertToView(const Point& scenePoint) const {
    return Point(viewport_.origin.x + scenePoint.x * scale_,
                 viewport_.origin.y + (designSize_.height - scenePoint.y) * scale_);
}

}  // namespace plat

#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "plat/graph/Sprite.h"
#include "plat/graph/SpriteFrame.h"

namespace uitest {

// Whether fill shows the leftmost width points of frame, with its left edge at its parent's
// left edge and its bottom at its parent's bottom (a fill as tall as its bar).
inline ::testing::AssertionResult ShowsLeftPart(plat::Sprite* fill, plat::SpriteFrame* frame,
                                                float width) {
    if (!fill || !frame) return ::testing::AssertionFailure() << "no fill or no frame";
    const auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * (1 + b); };
    const plat::Rect shown = fill->getTextureRect();
    const plat::Rect full = frame->getRect();
    const plat::Rect box = fill->boundingBox();
    if (fill->getTexture() != frame->getTexture() || shown.origin != full.origin ||
        shown.size.height != full.size.height || !near(shown.size.width, width) ||
        !near(box.minX(), 0) || !near(box.maxX(), width) || box.minY() != 0 ||
        box.maxY() != full.size.height) {
        return ::testing::AssertionFailure()
               << "the fill shows " << shown.size.width << " x " << shown.size.height << " at ("
               << shown.origin.x << ", " << shown.origin.y << ") over x " << box.minX() << " .. "
               << box.maxX() << ", y " << box.minY() << " .. " << box.maxY() << "; expected "
               << width << " x " << full.size.height << " at (" << full.origin.x << ", "
               << full.origin.y << ") over x 0 .. " << width << ", y 0 .. " << full.size.height;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace uitest

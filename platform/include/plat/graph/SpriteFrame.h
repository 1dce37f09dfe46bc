#pragma once

#include "plat/core/Geometry.h"
#include "plat/core/Ref.h"

namespace plat {

class Texture;

// A named part of a texture (an atlas frame). rect is in texture pixels, origin top
// left, with the upright size of the image; a rotated frame is stored turned a
// quarter turn clockwise and so covers rect.size.height x rect.size.width pixels.
// offset (points, y up) moves the trimmed image from the centre of originalSize.
// Holds a reference to its texture.
class SpriteFrame : public Ref {
public:
    // Autoreleased; null when texture is null.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated,
                               const Point& offset, const Size& originalSize);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Point& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
};

}  // namespace plat

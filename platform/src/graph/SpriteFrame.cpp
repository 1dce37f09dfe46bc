/*
 * Describes a picture inside a texture: its rect, whether it is stored rotated, and how it sits in
 * its untrimmed box. The short create() takes the rect as the whole picture; a null texture gives
 * null.
 */
#include "plat/graph/SpriteFrame.h"

#include "plat/render/Texture.h"

namespace plat {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated,
                                 const Point& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_.reset(texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

}  // namespace plat

/*
 * Draws a rectangle of a texture, possibly trimmed or stored rotated, as a node. The create
 * functions lead to the five-argument initWithTexture(), which stores the texture, source rect,
 * rotation and target quad and sets the content size. Setters that change the picture go through
 * contentChanged(), which drops the held memo and reports the change. draw() hands the stored
 * state to the renderer, with the memo in the ordinary case and enlarged without it when the
 * sprite covers the surface.
 */
#include "plat/graph/Sprite.h"

#include <algorithm>

#include "plat/graph/FrameCache.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/render/Renderer.h"
#include "plat/render/Texture.h"
#include "plat/render/TextureCache.h"
#include "render/QuadMemo.h"

namespace plat {

namespace {
// Settles the reference that came from new: a failed init releases the sprite and gives null, a
// good one hands the reference to autorelease(), so a caller who wants to keep the sprite must
// retain it.
Sprite* finish(Sprite* sprite, bool ok) {
    if (!ok) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// world enlarged about the centre of quad's bounds by the least factor (at least 1) that makes
// those bounds cover area; every side is measured from the centre, so an off-centre picture
// grows until its nearest edge reaches past the area too.
AffineTransform CoverTransform(const AffineTransform& world, const Rect& quad, const Rect& area) {
    const Rect bounds = world.applyToRect(quad);
    const float halfW = bounds.size.width / 2, halfH = bounds.size.height / 2;
    // Bounds without width or height cannot be enlarged to cover anything, and the divisions below
    // would be by zero.
    if (halfW <= 0 || halfH <= 0) return world;
    const Point centre(bounds.minX() + halfW, bounds.minY() + halfH);
    // For bounds from x = 20 to 120 and an area from 0 to 200, the centre is 70 and halfW is 50.
    // The left side needs 70 / 50 = 1.4 and the right 130 / 50 = 2.6, so 2.6 wins and the picture
    // spans -60 to 200.
    const float factor =
        std::max({1.0f, (centre.x - area.minX()) / halfW, (area.maxX() - centre.x) / halfW,
                  (centre.y - area.minY()) / halfH, (area.maxY() - centre.y) / halfH});
    if (factor == 1.0f) return world;
    AffineTransform grow;
    grow.a = grow.d = factor;
    // This shift keeps the centre in place, as centre.x * factor + centre.x * (1 - factor) is
    // centre.x again. The centre is measured after world has been applied, so grow has to act
    // after world too.
    grow.tx = centre.x * (1 - factor);
    grow.ty = centre.y * (1 - factor);
    return grow * world;
}
}  // namespace

Sprite::Sprite() : memo_(std::make_unique<QuadMemo>()) { setAnchorPoint(Point(0.5f, 0.5f)); }

Sprite::~Sprite() = default;

// The memo belongs to the picture as it was last drawn, so a change of texture, rect, rotation,
// quad, colour or covering has to pass through here.
void Sprite::contentChanged() {
    memo_->held = false;
    drawingChanged();
}

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::instance().addImage(file));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new Sprite();
    return finish(sprite,
                  sprite->initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated(),
                                          frame->getOffset(), frame->getOriginalSize()));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(FrameCache::instance().getSpriteFrame(name));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(
        texture, Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* sprite = new Sprite();
    return finish(sprite, sprite->initWithTexture(texture, rect, false, Point(), rect.size));
}

// rect is the area inside the texture, quad the area it fills inside the original box. A 60x40
// rect from a 100x80 original with offset (5, -10) gets a quad at (25, 10). A null texture fails
// before any field is touched, so the sprite keeps its picture.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                             const Size& originalSize) {
    if (!texture) return false;
    // A trimmed frame sits inside its original box, moved by the offset from the centre.
    const Rect quad((originalSize.width - rect.size.width) / 2 + offset.x,
                    (originalSize.height - rect.size.height) / 2 + offset.y, rect.size.width,
                    rect.size.height);
    // Has to compare before the fields below are overwritten. Setting the same frame again leaves
    // the memo held.
    if (texture_.get() != texture || !(rect_ == rect) || rotated_ != rotated || !(quad_ == quad))
        contentChanged();
    texture_.reset(texture);
    rect_ = rect;
    rotated_ = rotated;
    quad_ = quad;
    setContentSize(originalSize);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false, Point(), rect.size);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    return frame && initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated(),
                                    frame->getOffset(), frame->getOriginalSize());
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::instance().addImage(file);
    return texture && initWithTexture(texture, Rect(0, 0, float(texture->pixelsWide()),
                                                    float(texture->pixelsHigh())));
}

// Treats the rect as a whole, unrotated picture: rotation and trimming left from an earlier frame
// are dropped, and the content size becomes the rect's size.
void Sprite::setTextureRect(const Rect& rect) {
    const Rect quad(0, 0, rect.size.width, rect.size.height);
    if (!(rect_ == rect) || rotated_ || !(quad_ == quad)) contentChanged();
    rect_ = rect;
    rotated_ = false;
    quad_ = quad;
    setContentSize(rect.size);
}

// A null frame leaves the sprite as it was, which is all a setter can do.
void Sprite::setDisplayFrame(SpriteFrame* frame) { (void)initWithSpriteFrame(frame); }

// Compares texture, rect and rotation only; offset and original size play no part in the answer.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_;
}

// Swaps the texture but keeps the rect, rotation, quad and content size, so the new texture needs
// the same layout as the old one. Null is ignored and does not clear the sprite.
void Sprite::setTexture(Texture* texture) {
    if (!texture || texture_.get() == texture) return;
    texture_.reset(texture);
    contentChanged();
}

void Sprite::setCoversSurface(bool covers) {
    if (coversSurface_ == covers) return;
    coversSurface_ = covers;
    contentChanged();
}

void Sprite::setColor(const Color3B& colour) {
    if (colour_ == colour) return;
    colour_ = colour;
    contentChanged();
}

void Sprite::draw(Renderer& renderer) {
    if (!texture_) return;
    if (!coversSurface_) {
        renderer.drawTexture(*texture_, rect_, rotated_, quad_, drawTransform(), drawOpacity(),
                             colour_, *memo_, drawVersion());
        return;
    }
    // Switched on for this one draw and off again below, or it would carry over to whatever is
    // drawn next. The transform here depends on the renderer's surface area as well as on the
    // sprite, and no memo is passed.
    renderer.drawOnBars(true);
    renderer.drawTexture(*texture_, rect_, rotated_, quad_,
                         CoverTransform(drawTransform(), quad_, renderer.surfaceArea()),
                         drawOpacity(), colour_);
    renderer.drawOnBars(false);
}

}  // namespace plat

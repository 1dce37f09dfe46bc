#pragma once

#include <memory>
#include <string>

#include "plat/core/Color.h"
#include "plat/graph/Node.h"

namespace plat {

struct QuadMemo;
class SpriteFrame;
class Texture;

// A node that shows a rectangle of a texture. Its content size is the rectangle's
// size in points (for an atlas frame: the frame's original size); the anchor starts
// at the centre. Holds a reference to its texture.
class Sprite : public Node {
public:
    // All factories return an autoreleased sprite, or null when the picture, frame or
    // texture is missing.
    // The whole picture file (through TextureCache::addImage).
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame of that name in FrameCache.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // The whole texture.
    static Sprite* createWithTexture(Texture* texture);
    // rect in texture pixels, origin top left of the texture.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    ~Sprite() override;

    // Shows rect (texture pixels, origin top left, not rotated) of the current texture;
    // the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    // Shows frame (its texture, rectangle, rotation and trim offset).
    void setDisplayFrame(SpriteFrame* frame);
    // True when the sprite shows exactly frame's texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // Changes the texture, keeping the rectangle. Null is ignored.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    // Multiplies the texture's colours (white = unchanged).
    void setColor(const Color3B& colour);
    const Color3B& getColor() const { return colour_; }

    // A background: its picture is drawn enlarged about its centre as far as needed to cover
    // the whole output, bars included. Its children and the node's geometry are unchanged.
    void setCoversSurface(bool covers);
    bool coversSurface() const { return coversSurface_; }

    void draw(Renderer& renderer) override;

protected:
    Sprite();
    // For subclasses: what the factories do; false (sprite unchanged) without a texture.
    [[nodiscard]] bool initWithTexture(Texture* texture, const Rect& rect);
    [[nodiscard]] bool initWithSpriteFrame(SpriteFrame* frame);
    [[nodiscard]] bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                         const Size& originalSize);

private:
    // The texture, its rectangle or the tint changed: the next draw works the call out anew.
    void contentChanged();

    // What a still sprite's draw reads, together.
    RefPtr<Texture> texture_;
    std::unique_ptr<QuadMemo> memo_;
    bool coversSurface_ = false;
    Rect rect_;
    bool rotated_ = false;
    Rect quad_;
    Color3B colour_;
};

}  // namespace plat

#pragma once

#include <cstdint>
#include <memory>

#include "plat/core/AffineTransform.h"
#include "plat/core/Color.h"
#include "plat/core/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

struct DrawCommand;
class FrameSnapshot;
struct KeptCalls;
struct QuadMemo;
class Texture;
class View;

// Draws transformed quads on the current RenderDevice for one frame. World
// coordinates are design points (origin bottom left); the view maps them to pixels.
// Quads whose transform keeps right angles (rotation, scale per axis, mirror,
// translation) go through SDL_RenderCopyExF; a skew (a rotated child of a node scaled
// unevenly) goes through SDL_RenderGeometry. The calls are collected and handed to SDL at
// the end of the frame; on the software renderer a snapshot of the frame's unchanged
// beginning stands in for its calls (FrameSnapshot), giving the very same pixels.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame: clears the output black and limits drawing to the view's design
    // area. False when there is no device (nothing is drawn then).
    bool beginFrame(const View* view);
    // Presents the frame (a no-op for the offscreen device).
    void endFrame();
    // As beginFrame, but draws into target (Texture::initRenderTarget, the output's size)
    // instead of the output. False without a device or when the target is empty.
    bool beginPicture(Texture& target, const View* view);
    // Ends a picture: drawing goes to the output again; nothing is presented.
    void endPicture();
    // Draws picture (a texture of the output's size) over the whole output, bars included;
    // opacity 0..1.
    void drawOverOutput(Texture& picture, float opacity);

    // Draws the part source of texture (texture pixels, origin top left) on the quad
    // quad (node points, y up) of a node whose node-to-world transform is world.
    // rotated: the source holds the image turned a quarter turn clockwise, so it
    // covers source.size.height x source.size.width texture pixels from source.origin.
    // opacity 0..1; tint multiplies the colours.
    void drawTexture(Texture& texture, const Rect& source, bool rotated, const Rect& quad,
                     const AffineTransform& world, float opacity, const Color3B& tint = Color3B());
    // The same for a node that keeps memo: while version (the node's drawVersion()), the
    // texture's contents and the view stay as they were, the call worked out last time is
    // drawn again. The node forgets the memo when anything else it passes here changes.
    void drawTexture(Texture& texture, const Rect& source, bool rotated, const Rect& quad,
                     const AffineTransform& world, float opacity, const Color3B& tint,
                     QuadMemo& memo, unsigned version);
    // Fills quad (node points) with colour; alpha is multiplied by opacity (0..1).
    void fillQuad(const Rect& quad, const AffineTransform& world, const Color4B& colour,
                  float opacity);

    // The whole output in world points: the view's design area and the bars beside it.
    const Rect& surfaceArea() const { return surface_; }
    // Lets drawing reach the bars beside the design area (false limits it to the area again).
    void drawOnBars(bool on);

    // Quads of this frame that go to SDL_RenderCopyExF / SDL_RenderGeometry (whether drawn
    // one by one or taken from the snapshot) since beginFrame.
    unsigned copyCount() const { return copies_; }
    unsigned geometryCount() const { return geometries_; }
    // Calls of the last finished frame drawn by copying the snapshot instead.
    unsigned reusedCount() const;
    // Calls of this frame that unchanged subtrees handed over as they kept them.
    unsigned takenOverCount() const { return takenOver_; }
    // Off: every frame is drawn call by call (to compare against, or to measure), and no
    // subtree hands over the calls it kept.
    void setSnapshotsEnabled(bool enabled);

    // For a node that keeps what its subtree draws. keepsCalls: whether this frame takes kept
    // calls. takeOver hands over the calls of the first items of kept (at most items, none
    // when the view, the device or any texture changed since they were made), drops the rest
    // and returns how many items it took. The node then draws its other items, calling
    // endItem after each, and keepRest keeps their calls in kept.
    bool keepsCalls() const { return snapshotsWanted_; }
    std::size_t takeOver(KeptCalls& kept, std::size_t items);
    void endItem(KeptCalls& kept) const;
    void keepRest(KeptCalls& kept) const;

private:
    // One textured quad on its way to the device; transform maps quad points to pixels.
    struct Quad {
        SDL_Texture* texture;
        const Rect& source;
        bool rotated;
        const Rect& quad;
        AffineTransform transform;
        Color4B colour;   // tint and opacity
        bool opaque;      // the texture has no transparent pixel
        unsigned serial;  // the texture's contents
    };
    // The call that draws a textured quad into c; false when it draws nothing.
    bool quadCommand(Texture& texture, const Rect& source, bool rotated, const Rect& quad,
                     const AffineTransform& world, float opacity, const Color3B& tint,
                     DrawCommand& c) const;
    // An unskewed quad: one SDL_RenderCopyExF. su and sv are the pixel lengths of its axes.
    static DrawCommand rectangleCommand(const Quad& q, float su, float sv);
    // Any other affine quad: two triangles; false for a texture without a size.
    static bool geometryCommand(const Quad& q, DrawCommand& c);
    void addQuad(const DrawCommand& c);

    SDL_Renderer* renderer_ = nullptr;
    AffineTransform toPixels_;
    // Names toPixels_: a new number whenever it changes.
    unsigned mapping_ = 0;
    Rect surface_;
    Rect viewport_;
    unsigned copies_ = 0;
    unsigned geometries_ = 0;
    unsigned takenOver_ = 0;
    std::unique_ptr<FrameSnapshot> snapshot_;
    bool snapshotsWanted_ = true;
};

}  // namespace plat

/*
 * Turns the quads, fills and pictures of a scene into draw commands in pixels and queues them in a
 * FrameSnapshot; they are drawn when the frame or picture ends. beginFrame or beginPicture opens
 * the queue and fixes the mapping from design points to pixels, and renderer_ is set only between
 * that and the matching end, so quads and fills outside are ignored. Each change of mapping gets a
 * new number, which QuadMemo and KeptCalls store to tell whether earlier commands still apply. For
 * a list of items the order is takeOver, endItem after each item drawn, then keepRest.
 */
#include "plat/render/Renderer.h"

#include <SDL.h>

#include <cmath>

#include "plat/graph/View.h"
#include "plat/render/PixelSnap.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Texture.h"
#include "render/DrawCommand.h"
#include "render/FrameSnapshot.h"
#include "render/KeptCalls.h"
#include "render/QuadMemo.h"

namespace plat {

namespace {

constexpr float kRadiansToDegrees = 180.0f / float(M_PI);

std::uint8_t toByte(float unit) {
    if (unit <= 0) return 0;
    if (unit >= 1) return 255;
    return std::uint8_t(std::lround(unit * 255));
}

SDL_FRect toSdl(const Rect& r) {
    return SDL_FRect{r.origin.x, r.origin.y, r.size.width, r.size.height};
}

// Counted over every renderer, so a memo never takes one renderer's mapping for another's.
unsigned newMapping() {
    static unsigned last = 0;
    return ++last;
}

}  // namespace

Renderer::Renderer() : snapshot_(std::make_unique<FrameSnapshot>()) {}

Renderer::~Renderer() = default;

void Renderer::setSnapshotsEnabled(bool enabled) { snapshotsWanted_ = enabled; }

unsigned Renderer::reusedCount() const { return unsigned(snapshot_->reused()); }

bool Renderer::beginFrame(const View* view) {
    renderer_ = RenderDevice::renderer();
    copies_ = geometries_ = takenOver_ = 0;
    if (!renderer_) return false;
    float scale = 1, designHeight = float(RenderDevice::height());
    Rect viewport(0, 0, float(RenderDevice::width()), designHeight);
    // Without a view, or with a design height of 0, one point is one pixel. With a scale of 2, a
    // design height of 320 and a viewport at y 10, the point y 320 lands on pixel row 10 and y 0
    // on row 650.
    if (view && view->getDesignSize().height > 0) {
        scale = view->getScaleFactor();
        designHeight = view->getDesignSize().height;
        viewport = view->getViewportRect();
    }
    // Design points have y up; pixels have y down from the top of the surface.
    const AffineTransform toPixels{
        scale, 0, 0, -scale, viewport.origin.x, viewport.origin.y + designHeight * scale};
    const Rect surface =
        view && view->getDesignSize().height > 0
            ? view->getVisibleRect()
            : Rect(0, 0, float(RenderDevice::width()), float(RenderDevice::height()));
    // Pictures that cover the surface are drawn from its area: a new one is a new mapping.
    if (mapping_ == 0 || toPixels != toPixels_ || !(surface == surface_)) mapping_ = newMapping();
    toPixels_ = toPixels;
    viewport_ = viewport;
    surface_ = surface;
    // Only the software renderer keeps snapshots: it is the one that pays per copy.
    snapshot_->setEnabled(RenderDevice::isSoftware() && snapshotsWanted_);
    // The queue must be open before the clip is added, which is the first command of a frame and
    // keeps drawing off the bars around the viewport.
    snapshot_->begin(renderer_);
    drawOnBars(false);
    return true;
}

void Renderer::drawOnBars(bool on) {
    if (!renderer_) return;
    // A change of clip is a call of the frame like any other, kept in its order.
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clip;
    c.clipped = !on;
    c.clip =
        SDL_Rect{int(std::lround(viewport_.origin.x)), int(std::lround(viewport_.origin.y)),
                 int(std::lround(viewport_.size.width)), int(std::lround(viewport_.size.height))};
    snapshot_->add(c);
}

void Renderer::endFrame() {
    if (!renderer_) return;
    snapshot_->finish();
    RenderDevice::present();
    renderer_ = nullptr;
}

// The target is bound before beginFrame because SDL reports the size of the bound target as the
// output size. It stays bound until endPicture, which therefore has to follow each true result.
bool Renderer::beginPicture(Texture& target, const View* view) {
    SDL_Renderer* device = RenderDevice::renderer();
    SDL_Texture* sdl = device ? target.deviceTexture() : nullptr;
    if (!sdl || SDL_SetRenderTarget(device, sdl) != 0) return false;
    if (beginFrame(view)) return true;
    SDL_SetRenderTarget(device, nullptr);
    return false;
}

void Renderer::endPicture() {
    if (!renderer_) return;
    // A picture is drawn whole, apart from the frames the snapshot follows.
    snapshot_->finishApart();
    SDL_SetRenderTarget(renderer_, nullptr);
    renderer_ = nullptr;
}

// Stretches the picture over the whole output, bars included: one command lifts the clip, and
// another puts it back after the copy so that later draws stay within the viewport.
void Renderer::drawOverOutput(Texture& picture, float opacity) {
    const std::uint8_t alpha = toByte(opacity);
    SDL_Texture* sdl = renderer_ && alpha > 0 ? picture.deviceTexture() : nullptr;
    int w = 0, h = 0;
    if (!sdl || SDL_QueryTexture(sdl, nullptr, nullptr, &w, &h) != 0) return;
    drawOnBars(true);
    DrawCommand c;
    c.texture = sdl;
    c.serial = picture.contentSerial();
    c.colour = SDL_Color{255, 255, 255, alpha};
    c.source = SDL_Rect{0, 0, w, h};
    c.target = SDL_FRect{0, 0, float(RenderDevice::width()), float(RenderDevice::height())};
    snapshot_->add(c);
    ++copies_;
    drawOnBars(false);
}

void Renderer::drawTexture(Texture& texture, const Rect& source, bool rotated, const Rect& quad,
                           const AffineTransform& world, float opacity, const Color3B& tint) {
    DrawCommand c;
    if (quadCommand(texture, source, rotated, quad, world, opacity, tint, c)) addQuad(c);
}

void Renderer::drawTexture(Texture& texture, const Rect& source, bool rotated, const Rect& quad,
                           const AffineTransform& world, float opacity, const Color3B& tint,
                           QuadMemo& memo, unsigned version) {
    if (!renderer_) return;
    DrawCommand& c = memo.command;
    // The order of the tests matters: deviceTexture() may upload or reload the picture, which
    // changes its serial, so the serial is compared last. It catches a texture refilled in place,
    // whose pointer stays the same.
    const bool same = memo.held && memo.version == version && memo.mapping == mapping_ &&
                      memo.generation == RenderDevice::generation() &&
                      c.texture == texture.deviceTexture() && c.serial == texture.contentSerial();
    if (!same) {
        memo.held = quadCommand(texture, source, rotated, quad, world, opacity, tint, c);
        if (!memo.held) return;
        // quadCommand overwrites the whole command, stamp included, so the stamp is set after it;
        // a call handed over unchanged keeps its old one.
        c.stamp = newStamp();
        memo.version = version;
        memo.mapping = mapping_;
        memo.generation = RenderDevice::generation();
    }
    addQuad(c);
}

// Adds the calls of the first kept items to this frame and returns how many items that covered;
// the caller draws the rest. If items is 3 and ends[2] says 7 calls, the list is cut to 7 and
// those go into the frame; with 10 calls there already, start.calls becomes 17.
std::size_t Renderer::takeOver(KeptCalls& kept, std::size_t items) {
    if (kept.mapping != mapping_ || kept.generation != RenderDevice::generation() ||
        kept.textures != Texture::changeCount()) {
        // Kept calls hold pixel positions and raw SDL texture pointers, so after a change of
        // either none can be used and the list starts afresh.
        items = 0;
        kept.mapping = mapping_;
        kept.generation = RenderDevice::generation();
        kept.textures = Texture::changeCount();
    }
    if (items > kept.ends.size()) items = kept.ends.size();
    kept.ends.resize(items);
    kept.taken = items > 0 ? kept.ends.back() : KeptCalls::End();
    kept.calls.truncate(kept.taken.calls);
    snapshot_->addFirst(kept.calls, kept.taken.calls);
    takenOver_ += kept.taken.calls;
    copies_ += kept.taken.copies;
    geometries_ += kept.taken.geometries;
    kept.start = KeptCalls::End{snapshot_->frame().size(), copies_, geometries_};
    return items;
}

void Renderer::endItem(KeptCalls& kept) const {
    const KeptCalls::End& t = kept.taken;
    const KeptCalls::End& s = kept.start;
    kept.ends.push_back(KeptCalls::End{t.calls + (snapshot_->frame().size() - s.calls),
                                       t.copies + (copies_ - s.copies),
                                       t.geometries + (geometries_ - s.geometries)});
}

// Puts the newly drawn calls behind those taken over, which makes the ends recorded by endItem
// true positions in kept.calls. It belongs after the last item and before anything else is drawn.
void Renderer::keepRest(KeptCalls& kept) const {
    kept.calls.addFrom(snapshot_->frame(), kept.start.calls);
}

void Renderer::addQuad(const DrawCommand& c) {
    snapshot_->add(c);
    if (c.kind == DrawCommand::Kind::Copy)
        ++copies_;
    else
        ++geometries_;
}

// Works out the one call that draws the quad. False means there is nothing to draw: an empty quad,
// an alpha that rounds to 0, or a texture that is not on the device.
bool Renderer::quadCommand(Texture& texture, const Rect& source, bool rotated, const Rect& quad,
                           const AffineTransform& world, float opacity, const Color3B& tint,
                           DrawCommand& c) const {
    if (!renderer_ || quad.size.width <= 0 || quad.size.height <= 0) return false;
    const std::uint8_t alpha = toByte(opacity);
    if (alpha == 0) return false;
    SDL_Texture* sdl = texture.deviceTexture();
    if (!sdl) return false;
    const Quad q{sdl,
                 source,
                 rotated,
                 quad,
                 toPixels_ * world,
                 Color4B(tint.r, tint.g, tint.b, alpha),
                 texture.isOpaque(),
                 texture.contentSerial()};
    // Perpendicular axes are a rotation of a scaled (maybe mirrored) rectangle, which
    // SDL copies directly; only a skew needs geometry.
    const AffineTransform& m = q.transform;
    // Pixel lengths of one unit along the quad's x and y axes. The test below bounds the cosine of
    // the angle between them, accepting axes within about 0.006 degrees of a right angle; an axis
    // of length 0 goes to geometryCommand.
    const float su = std::sqrt(m.a * m.a + m.b * m.b);
    const float sv = std::sqrt(m.c * m.c + m.d * m.d);
    if (su > 0 && sv > 0 && std::fabs(m.a * m.c + m.b * m.d) <= 1e-4f * su * sv) {
        c = rectangleCommand(q, su, sv);
        return true;
    }
    return geometryCommand(q, c);
}

DrawCommand Renderer::rectangleCommand(const Quad& q, float su, float sv) {
    const AffineTransform& m = q.transform;
    // The image's own axes in pixels: u to the right, v down from its top left corner.
    const float ua = m.a, ub = m.b, va = -m.c, vb = -m.d;
    const Point topLeft = m.apply(Point(q.quad.minX(), q.quad.maxY()));
    // An unmirrored picture gives a positive cross product. Scaling x by -1 makes it negative: the
    // angle then comes out as a half turn, and a half turn with a vertical flip is the wanted
    // left-to-right mirror.
    const bool mirrored = ua * vb - ub * va < 0;
    const float cx = topLeft.x + (ua * q.quad.size.width + va * q.quad.size.height) / 2;
    const float cy = topLeft.y + (ub * q.quad.size.width + vb * q.quad.size.height) / 2;
    double angle = std::atan2(ub, ua) * kRadiansToDegrees;
    SDL_Rect src{int(q.source.origin.x), int(q.source.origin.y), int(q.source.size.width),
                 int(q.source.size.height)};
    float w = q.quad.size.width * su, h = q.quad.size.height * sv;
    SDL_RendererFlip flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    if (q.rotated) {
        // The stored region is the image turned a quarter clockwise: copy it in its
        // own shape and turn it back. Its x runs along the image's v axis.
        src.w = int(q.source.size.height);
        src.h = int(q.source.size.width);
        w = q.quad.size.height * sv;
        h = q.quad.size.width * su;
        angle -= 90;
        flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    }
    DrawCommand c;
    c.texture = q.texture;
    c.serial = q.serial;
    // Blending an opaque picture drawn at full opacity gives its own pixels; copying its rows is
    // much cheaper for the software renderer. Only upright and unmirrored: SDL turns or flips
    // an unblended picture with alpha through masks that cost more than the blend.
    const bool upright = angle == 0 && flip == SDL_FLIP_NONE;
    c.blend = q.opaque && q.colour.a == 255 && upright ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    c.colour = SDL_Color{q.colour.r, q.colour.g, q.colour.b, q.colour.a};
    c.source = src;
    // pixelSnapped also writes to angle, making 89.9995 exactly 90, so c.angle is read after it.
    // It rounds edges, not sizes: x from 10.4 to 30.7 becomes 10 to 31.
    c.target = toSdl(pixelSnapped(Rect(cx - w / 2, cy - h / 2, w, h), angle));
    c.angle = angle;
    c.flip = flip;
    return c;
}

bool Renderer::geometryCommand(const Quad& q, DrawCommand& c) {
    int tw = 0, th = 0;
    SDL_QueryTexture(q.texture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return false;
    const Rect& source = q.source;
    const float x0 = source.origin.x / tw, y0 = source.origin.y / th;
    float u[4], v[4];  // top left, top right, bottom left, bottom right of the image
    if (!q.rotated) {
        const float x1 = (source.origin.x + source.size.width) / tw;
        const float y1 = (source.origin.y + source.size.height) / th;
        u[0] = x0, v[0] = y0, u[1] = x1, v[1] = y0, u[2] = x0, v[2] = y1, u[3] = x1, v[3] = y1;
    } else {
        // The stored region has width and height swapped, with the image's top left corner at its
        // top right. A 30 x 50 image stored at (0, 0) of a 100 x 100 texture gives x1 0.5 and y1
        // 0.3, so its top left reads from (0.5, 0).
        const float x1 = (source.origin.x + source.size.height) / tw;
        const float y1 = (source.origin.y + source.size.width) / th;
        u[0] = x1, v[0] = y0, u[1] = x1, v[1] = y1, u[2] = x0, v[2] = y0, u[3] = x0, v[3] = y1;
    }
    const AffineTransform& m = q.transform;
    const Rect& r = q.quad;
    const Point corners[4] = {
        m.apply(Point(r.minX(), r.maxY())), m.apply(Point(r.maxX(), r.maxY())),
        m.apply(Point(r.minX(), r.minY())), m.apply(Point(r.maxX(), r.minY()))};
    c = DrawCommand();
    c.kind = DrawCommand::Kind::Geometry;
    c.texture = q.texture;
    c.serial = q.serial;
    c.colour = SDL_Color{q.colour.r, q.colour.g, q.colour.b, q.colour.a};
    for (int i = 0; i < 4; ++i) {
        c.vertices[i].position = SDL_FPoint{corners[i].x, corners[i].y};
        c.vertices[i].color = c.colour;
        c.vertices[i].tex_coord = SDL_FPoint{u[i], v[i]};
    }
    return true;
}

void Renderer::fillQuad(const Rect& quad, const AffineTransform& world, const Color4B& colour,
                        float opacity) {
    if (!renderer_) return;
    // The two opacities multiply: 0.5 with a colour alpha of 128 gives 64.
    const std::uint8_t alpha = toByte(opacity * (colour.a / 255.0f));
    if (alpha == 0) return;
    const AffineTransform m = toPixels_ * world;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.colour = SDL_Color{colour.r, colour.g, colour.b, alpha};
    // Only a quad without turn or skew can be a plain fill, which is counted neither as a copy nor
    // as geometry.
    if (m.b == 0 && m.c == 0) {
        double upright = 0;
        c.target = toSdl(pixelSnapped(m.applyToRect(quad), upright));
        snapshot_->add(c);
        return;
    }
    const Point corners[4] = {
        m.apply(Point(quad.minX(), quad.maxY())), m.apply(Point(quad.maxX(), quad.maxY())),
        m.apply(Point(quad.minX(), quad.minY())), m.apply(Point(quad.maxX(), quad.minY()))};
    c.kind = DrawCommand::Kind::Geometry;
    for (int i = 0; i < 4; ++i) {
        c.vertices[i].position = SDL_FPoint{corners[i].x, corners[i].y};
        c.vertices[i].color = c.colour;
        c.vertices[i].tex_coord = SDL_FPoint{0, 0};
    }
    snapshot_->add(c);
    ++geometries_;
}

}  // namespace plat

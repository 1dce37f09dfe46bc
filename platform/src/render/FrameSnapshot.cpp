/*
 * Draws a frame from its list of commands, keeping a texture with the picture of the frame's
 * unchanged beginning so that those commands need not run again. Commands gather in frame_ between
 * begin and finish; finish compares them with previous_, renews the snapshot if needed, draws the
 * remainder and makes this frame the previous one. finishApart draws the gathered commands too,
 * but leaves previous_ and the snapshot as they were.
 */
#include "render/FrameSnapshot.h"

#include <algorithm>

#include "plat/render/RenderDevice.h"

namespace plat {

namespace {

// Below this many commands a snapshot saves less than its own copy costs.
constexpr std::size_t kWorthKeeping = 8;

}  // namespace

FrameSnapshot::~FrameSnapshot() { dropSnapshot(); }

void FrameSnapshot::begin(SDL_Renderer* renderer) {
    if (renderer != renderer_) {
        // The snapshot belongs to the old renderer and cannot be drawn with another.
        dropSnapshot();
        renderer_ = renderer;
    }
    frame_.clear();
}

void FrameSnapshot::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) dropSnapshot();
}

// Picks how many first commands the snapshot should hold. With kept_ at 40 and two frames of 100
// commands, 60 in common give 40 and the snapshot can stay; 30 in common give 30, so it must be
// composed anew; all 100 in common give 100.
std::size_t FrameSnapshot::choosePrefix() const {
    const std::size_t same = commonLength(frame_, previous_);
    // A frame like the last one: keep all of it, so the next still frame is a single copy.
    if (same == frame_.size() && same == previous_.size()) return same;
    // The snapshot still holds this frame's beginning: the rest is what moves.
    if (snapshot_ && kept_ > 0 && kept_ <= same) return kept_;
    return same;
}

void FrameSnapshot::finish() {
    reused_ = 0;
    if (!renderer_) return;
    std::size_t keep = enabled_ ? choosePrefix() : 0;
    if (keep < kWorthKeeping) keep = 0;
    const bool current =
        snapshot_ && keep == kept_ && snapshotGeneration_ == RenderDevice::generation();
    if (keep > 0 && !current && !compose(keep)) keep = 0;
    if (keep > 0) {
        copySnapshot(keep);
    } else {
        clear();
    }
    draw(keep, frame_.size());
    // Zero marks the snapshot's picture as out of date, while its texture may stay for the next
    // compose.
    kept_ = keep;
    reused_ = keep;
    previous_.swap(frame_);
    frame_.clear();
}

void FrameSnapshot::finishApart() {
    if (!renderer_) return;
    const std::size_t held = heldForPicture();
    if (held > 0) {
        copySnapshot(held);
    } else {
        clear();
    }
    draw(held, frame_.size());
    reused_ = held;
    frame_.clear();
}

std::size_t FrameSnapshot::heldForPicture() const {
    if (!enabled_ || !snapshot_ || kept_ == 0 ||
        snapshotGeneration_ != RenderDevice::generation() ||
        commonLength(frame_, previous_) < kept_)
        return 0;
    // The copy fills the whole target, so a texture of another size would get a stretched picture.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    int w = 0, h = 0, tw = 0, th = 0;
    if (!target || SDL_QueryTexture(target, nullptr, nullptr, &w, &h) != 0 ||
        SDL_QueryTexture(snapshot_, nullptr, nullptr, &tw, &th) != 0 || w != tw || h != th)
        return 0;
    return kept_;
}

void FrameSnapshot::copySnapshot(std::size_t kept) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Without blending the copy replaces what the target held, so no clear is needed first.
    SDL_SetTextureBlendMode(snapshot_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, snapshot_, nullptr, nullptr);
    clipAsAfter(kept);
}

bool FrameSnapshot::compose(std::size_t count) {
    if (!snapshotFits()) return false;
    if (SDL_SetRenderTarget(renderer_, snapshot_) != 0) {
        dropSnapshot();
        return false;
    }
    clear();
    draw(0, count);
    // finish draws to the output after this, so the target must be set back.
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

// A render target of the output's size and pixel format on the current device.
bool FrameSnapshot::snapshotFits() {
    int w = 0, h = 0, tw = 0, th = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (snapshot_ && snapshotGeneration_ != RenderDevice::generation()) dropSnapshot();
    if (snapshot_ && SDL_QueryTexture(snapshot_, nullptr, nullptr, &tw, &th) == 0 && tw == w &&
        th == h)
        return true;
    dropSnapshot();
    const Uint32 format = RenderDevice::outputFormat();
    if (w <= 0 || h <= 0 || format == SDL_PIXELFORMAT_UNKNOWN) return false;
    snapshot_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    snapshotGeneration_ = RenderDevice::generation();
    snapshotRenderer_ = RenderDevice::rendererGeneration();
    return snapshot_ != nullptr;
}

void FrameSnapshot::dropSnapshot() {
    // A renderer that is gone took its textures with it.
    if (snapshot_ && snapshotRenderer_ == RenderDevice::rendererGeneration() &&
        RenderDevice::hasDevice())
        SDL_DestroyTexture(snapshot_);
    // The pointer and count are reset even when the texture is not destroyed here, so no later
    // frame relies on it.
    snapshot_ = nullptr;
    kept_ = 0;
}

void FrameSnapshot::clear() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// Commands covered by the snapshot are skipped, yet those after them rely on the clip they left.
// The last clip change among the first count commands is therefore run again; with none, drawing
// reaches the whole target.
void FrameSnapshot::clipAsAfter(std::size_t count) {
    if (const DrawCommand* clip = frame_.lastClipBefore(std::uint32_t(count)))
        runCommand(renderer_, *clip);
    else
        SDL_RenderSetClipRect(renderer_, nullptr);
}

void FrameSnapshot::draw(std::size_t from, std::size_t to) {
    frame_.forEach(std::uint32_t(from), std::uint32_t(to),
                   [this](const DrawCommand& c) { runCommand(renderer_, c); });
}

}  // namespace plat

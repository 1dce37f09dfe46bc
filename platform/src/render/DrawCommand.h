#pragma once

#include <SDL.h>

#include <cstdint>

namespace plat {

// One SDL call of a frame (a draw or a change of clip), kept whole so that the next frame can
// tell which of its calls are the same. serial names the texture's contents: a texture refilled
// in place keeps its SDL object but not its serial.
struct DrawCommand {
    enum class Kind { Copy, Geometry, Fill, Clip };

    // Not part of the call: commands with the same non-zero stamp are copies of one worked out
    // once, so they are equal without comparing their fields (first, so that comparing a
    // still frame with the last one reads one cache line per call).
    std::uint64_t stamp = 0;

    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;
    unsigned serial = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Color colour{0, 0, 0, 0};
    // Copy: the source pixels, the target rectangle, its turn and flip. Fill: target alone.
    SDL_Rect source{0, 0, 0, 0};
    SDL_FRect target{0, 0, 0, 0};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    // Geometry (textured or filled): two triangles over four corners.
    SDL_Vertex vertices[4]{};
    // Clip: drawing from here on is limited to clip, or reaches the whole output.
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
};

// A stamp no command was given before.
std::uint64_t newStamp();

// The same call, field by field.
bool sameCall(const DrawCommand& a, const DrawCommand& b);
inline bool operator==(const DrawCommand& a, const DrawCommand& b) {
    return (a.stamp != 0 && a.stamp == b.stamp) || sameCall(a, b);
}
inline bool operator!=(const DrawCommand& a, const DrawCommand& b) { return !(a == b); }

// Hands the command to SDL, setting the texture's blend mode and modulation first.
void runCommand(SDL_Renderer* renderer, const DrawCommand& command);

}  // namespace plat

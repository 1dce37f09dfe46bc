#pragma once

struct SDL_Texture;

namespace plat {

struct DeviceState;

// Streaming SDL textures whose Texture has gone, kept on the current device for the next
// streaming texture of the same size: SDL clears the memory of every texture it makes, which
// for an atlas costs about as much as filling it. A few are kept, the oldest let go first.
// Internal to the platform.
class TexturePool {
public:
    // A spare streaming RGBA32 texture of exactly width x height, now the caller's; null when
    // there is none.
    static SDL_Texture* take(int width, int height);
    // Takes texture (of the current device, no longer used): kept for reuse when it is a
    // streaming RGBA32 one that fits in the pool, destroyed otherwise.
    static void give(SDL_Texture* texture);
    // Destroys every spare, while the renderer they belong to still lives.
    static void dropAll(DeviceState& device);
};

}  // namespace plat

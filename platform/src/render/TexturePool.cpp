/*
 * Hands used streaming textures out again in place of new ones. give() puts a texture at the back
 * of the device's spare list and destroys from the front until both limits hold; take() removes
 * the first spare of exactly the wanted size. Ownership moves with the pointer: a texture belongs
 * either to the list or to the caller.
 */
#include "render/TexturePool.h"

#include <SDL.h>

#include <cstddef>

#include "plat/system/Runtime.h"
#include "system/RuntimeParts.h"

namespace plat {

namespace {

// Enough for the atlases of a menu to be made again, little enough to keep through a game:
// a full atlas of the large screen class (2048 x 2048) just fits.
constexpr std::size_t kMostSpares = 4;
constexpr std::size_t kMostSpareBytes = std::size_t(16) << 20;

// Four bytes a pixel, widened before multiplying. A 2048 x 2048 spare gives 16777216, exactly
// kMostSpareBytes, and passes because the tests use > and not >=.
std::size_t bytesOf(const SpareTexture& spare) {
    return std::size_t(spare.width) * std::size_t(spare.height) * 4;
}

std::size_t sparedBytes(const DeviceState& device) {
    std::size_t bytes = 0;
    for (const SpareTexture& spare : device.spares) bytes += bytesOf(spare);
    return bytes;
}

}  // namespace

SDL_Texture* TexturePool::take(int width, int height) {
    auto& spares = Runtime::current().device().spares;
    for (auto it = spares.begin(); it != spares.end(); ++it) {
        if (it->width == width && it->height == height) {
            SDL_Texture* texture = it->texture;
            spares.erase(it);
            return texture;
        }
    }
    return nullptr;
}

void TexturePool::give(SDL_Texture* texture) {
    if (!texture) return;
    DeviceState& device = Runtime::current().device();
    SpareTexture spare{texture, 0, 0};
    Uint32 format = 0;
    int access = 0;
    // Size and kind come from SDL itself, since take() compares only the size and relies on every
    // spare being of this kind.
    if (SDL_QueryTexture(texture, &format, &access, &spare.width, &spare.height) != 0 ||
        format != SDL_PIXELFORMAT_RGBA32 || access != SDL_TEXTUREACCESS_STREAMING ||
        bytesOf(spare) > kMostSpareBytes) {
        SDL_DestroyTexture(texture);
        return;
    }
    device.spares.push_back(spare);
    // The newcomer fits the byte limit alone, so it is still there when the loop ends. A fifth
    // small spare pushes out one by count; a 16 MiB one pushes out all the others.
    while (device.spares.size() > kMostSpares || sparedBytes(device) > kMostSpareBytes) {
        SDL_DestroyTexture(device.spares.front().texture);
        device.spares.erase(device.spares.begin());
    }
}

void TexturePool::dropAll(DeviceState& device) {
    for (const SpareTexture& spare : device.spares) SDL_DestroyTexture(spare.texture);
    device.spares.clear();
}

}  // namespace plat

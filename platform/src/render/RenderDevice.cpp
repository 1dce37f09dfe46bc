/*
 * Holds the one SDL renderer that everything is drawn with, either attached from outside or made
 * here over a memory surface, in the DeviceState of the current Runtime. Switching or resetting
 * the device first lets go of the textures and then moves the counters, by which textures and
 * cached draw calls elsewhere notice that what they hold is stale. Without a device the renderer,
 * size and format queries give null, zero or an unknown format.
 */
#include "plat/render/RenderDevice.h"

#include <SDL.h>

#include <vector>

#include "plat/media/Image.h"
#include "plat/system/Runtime.h"
#include "render/TexturePool.h"
#include "render/TextureRegistry.h"
#include "system/RuntimeParts.h"

namespace plat {

namespace {

DeviceState& state() { return Runtime::current().device(); }

void dropDevice(DeviceState& s) {
    // Textures first: SDL frees a renderer's textures with it.
    TextureRegistry::dropAll(s);
    TexturePool::dropAll(s);
    // Texture destroys its SDL texture only while its own generation equals this count, so the
    // count moves after the textures are let go; a texture found later with an older number is
    // just forgotten.
    ++s.generation;
    ++s.renderers;
    ++s.changes;
    // An attached renderer belongs to whoever passed it in and is left alive. One made here goes
    // before the surface it draws into.
    if (s.owned) {
        if (s.renderer) SDL_DestroyRenderer(s.renderer);
        if (s.surface) SDL_FreeSurface(s.surface);
    }
    s.renderer = nullptr;
    s.surface = nullptr;
    s.owned = false;
    s.software = false;
}

void dropDevice() { dropDevice(state()); }

bool rendererIsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void prepare(SDL_Renderer* renderer) { SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND); }

}  // namespace

DeviceState::~DeviceState() { dropDevice(*this); }

void RenderDevice::attach(SDL_Renderer* renderer) {
    dropDevice();
    DeviceState& s = state();
    s.renderer = renderer;
    s.software = renderer && rendererIsSoftware(renderer);
    if (renderer) prepare(renderer);
}

// The previous device is gone even when this fails, for instance for a width of 0.
bool RenderDevice::createOffscreen(int width, int height) {
    dropDevice();
    if (width <= 0 || height <= 0) return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return false;
    }
    DeviceState& s = state();
    s.renderer = renderer;
    s.surface = surface;
    s.owned = true;
    s.software = true;
    prepare(renderer);
    return true;
}

void RenderDevice::reset() { dropDevice(); }

// The renderer stays, so rendererGeneration() does not move; file textures load themselves again
// when next asked for their device texture.
void RenderDevice::invalidateTextures() {
    TextureRegistry::dropAll(state());
    TexturePool::dropAll(state());
    ++state().generation;
    ++state().changes;
}

bool RenderDevice::hasDevice() { return state().renderer != nullptr; }

SDL_Renderer* RenderDevice::renderer() { return state().renderer; }

bool RenderDevice::isSoftware() { return state().software; }

int RenderDevice::width() {
    int w = 0, h = 0;
    if (state().renderer) SDL_GetRendererOutputSize(state().renderer, &w, &h);
    return w;
}

int RenderDevice::height() {
    int w = 0, h = 0;
    if (state().renderer) SDL_GetRendererOutputSize(state().renderer, &w, &h);
    return h;
}

unsigned RenderDevice::outputFormat() {
    const DeviceState& s = state();
    if (!s.renderer) return SDL_PIXELFORMAT_UNKNOWN;
    if (s.surface) return s.surface->format->format;
    // An attached renderer that draws to no window has no format to report.
    SDL_Window* window = SDL_RenderGetWindow(s.renderer);
    return window ? SDL_GetWindowPixelFormat(window) : unsigned(SDL_PIXELFORMAT_UNKNOWN);
}

unsigned RenderDevice::generation() { return state().generation; }

unsigned RenderDevice::rendererGeneration() { return state().renderers; }

void RenderDevice::markChanged() { ++state().changes; }

unsigned RenderDevice::changeCount() { return state().changes; }

void RenderDevice::present() {
    DeviceState& s = state();
    if (!s.renderer) return;
    SDL_RenderPresent(s.renderer);
    ++s.presented;
}

unsigned RenderDevice::presentCount() { return state().presented; }

int RenderDevice::spareTextureCount() { return int(state().spares.size()); }

bool RenderDevice::readPixels(Image& out) {
    SDL_Renderer* renderer = state().renderer;
    if (!renderer) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // Four bytes for each RGBA pixel and no padding between rows, hence the pitch of w * 4: 100 x
    // 50 pixels take 20000 bytes.
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0)
        return false;
    return out.initWithImageData(pixels.data(), pixels.size(), Image::kRawData, w, h, 8);
}

}  // namespace plat

#pragma once

struct SDL_Renderer;
struct SDL_Surface;

namespace plat {

class Image;

// The SDL renderer the platform draws with: a window's renderer installed by a host,
// or an offscreen software renderer on an RGBA32 surface (headless host, tests).
//
// Device loss: when the renderer goes away or SDL reports that its textures were
// lost, every Texture's SDL texture is dropped. File textures come back with
// TextureCache::reloadAllTextures() (or on their next draw); raw textures wait for
// their owner to call initWithData/initWithImage again.
class RenderDevice {
public:
    // Installs a renderer the caller owns (and must keep alive until it calls
    // reset() or installs another one). Drops the previous device's textures.
    static void attach(SDL_Renderer* renderer);
    // Replaces the device with a software renderer on a new width x height RGBA32
    // surface owned here. False (and no device) when SDL cannot make one.
    [[nodiscard]] static bool createOffscreen(int width, int height);
    // Drops every texture, then lets go of the device (destroying it when owned).
    static void reset();
    // SDL lost the textures but kept the renderer (render targets or device reset):
    // drops every texture so they are made again.
    static void invalidateTextures();

    static bool hasDevice();
    // The current renderer, or null. Not owned by the caller.
    static SDL_Renderer* renderer();
    // True for SDL's software renderer (nearest sampling is used there).
    static bool isSoftware();
    // Output size in pixels (0 without a device).
    static int width();
    static int height();
    // The SDL pixel format of the output (SDL_PIXELFORMAT_UNKNOWN without a device).
    static unsigned outputFormat();
    // Changes each time the device or its textures are lost; textures compare it.
    static unsigned generation();
    // Changes only when the renderer itself goes: an SDL texture made while it stays the same
    // is still the renderer's to destroy, even after its pixels were lost.
    static unsigned rendererGeneration();
    // Copies the current contents of the output into out as RGBA (rows top first).
    [[nodiscard]] static bool readPixels(Image& out);

    // Something on screen changed (or the device was replaced): the director draws the
    // next frame. Anything that changes what is drawn calls it.
    static void markChanged();
    // Changes marked so far; the director compares it with the count it drew last.
    static unsigned changeCount();
    // Shows what was drawn since the last present, and counts it.
    static void present();
    // Frames presented so far in this runtime.
    static unsigned presentCount();
    // Streaming textures kept on the device for the next texture of their size.
    static int spareTextureCount();
};

}  // namespace plat

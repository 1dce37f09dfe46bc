#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "plat/core/Geometry.h"
#include "plat/core/Ref.h"
#include "plat/media/PixelBuffer.h"

struct SDL_Texture;

namespace plat {

class Image;

// Pixels on the rendering device. One texture point is one pixel. Sprites share a
// texture by reference; re-initialising it (same object) makes every sprite that
// uses it show the new pixels.
//
// Device loss drops the SDL texture: a file texture (made by TextureCache) reloads
// its file on reload() or on its next draw; a raw texture stays empty until its
// owner calls initWithImage / initWithData again.
class Texture : public Ref {
public:
    // A new empty texture, autoreleased.
    static Texture* create();
    // An empty texture; the caller owns its one reference.
    Texture();
    ~Texture() override;

    // Copies image's pixels (RGB or RGBA, 8 bits). False for an empty image.
    [[nodiscard]] bool initWithImage(const Image& image);
    // Copies width x height pixels, rows top first, bytesPerPixel 3 (RGB) or 4 (RGBA), rows
    // rowBytes apart (0: width * bytesPerPixel, a smaller one is refused), so the top-left part
    // of a wider buffer can be used. False, with a log line, above Image::maxPixels() pixels or
    // when the device refuses the texture.
    [[nodiscard]] bool initWithData(const void* pixels, int bytesPerPixel, int width, int height,
                                    std::size_t rowBytes = 0);
    // As initWithData, but the rows are converted straight into the device's own copy, with no
    // buffer in between: for pictures made often, such as atlases. The device's texture may be
    // one that another streaming texture of the same size let go of.
    [[nodiscard]] bool initStreaming(const void* pixels, int bytesPerPixel, int width, int height,
                                     std::size_t rowBytes = 0);
    // A width x height texture the renderer can draw into (Renderer::beginPicture), its pixels
    // undefined until drawn. It keeps no copy: after a device loss it stays empty. False, with
    // a log line, when the device cannot make one.
    [[nodiscard]] bool initRenderTarget(int width, int height);
    // As initRenderTarget, for a picture whose every pixel ends opaque, such as one of the
    // whole screen: kept without alpha, it is drawn faded by the device's quick blend of
    // opaque pixels instead of a blend that weighs each pixel's own alpha.
    [[nodiscard]] bool initOpaqueRenderTarget(int width, int height);
    // Reads and decodes path (PNG or JPEG) and remembers it for reloading; false, with a log
    // line naming the file and the reason, when it cannot.
    [[nodiscard]] bool initWithFile(const std::string& path);
    // File texture: reads its file again. Raw texture: false.
    [[nodiscard]] bool reload();

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // Size in points (equal to pixels).
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // True for a texture made from pixels without alpha: every pixel is opaque, so it may be
    // copied instead of blended.
    bool isOpaque() const { return opaque_; }
    // The file it was loaded from, empty for raw textures.
    const std::string& filePath() const { return path_; }

    // The SDL texture on the current device, uploading pending pixels (or reloading
    // the file once per device) when needed; null when there is nothing to show.
    SDL_Texture* deviceTexture();
    // Changes whenever the SDL texture is filled, so a drawing can tell new pixels from old.
    unsigned contentSerial() const { return serial_; }
    // Counts every change of any texture's pixels or SDL texture after its first fill, so that
    // calls kept for many sprites can tell at once that none of their textures changed.
    static unsigned changeCount();
    // Drops the SDL texture (destroying it while its renderer still lives).
    void dropDeviceTexture();

private:
    bool initTarget(int width, int height, bool opaque);
    bool init(const void* pixels, int bytesPerPixel, int width, int height, std::size_t rowBytes,
              bool streaming);
    bool upload(const unsigned char* pixels, int bytesPerPixel, std::size_t rowBytes, int width,
                int height);
    // Takes a device texture filled elsewhere, or without a device the pixels kept for one.
    void adopt(SDL_Texture* device, PixelBuffer&& kept, int width, int height, bool opaque);
    // Gives the device texture's new contents a serial of their own.
    void countFill();
    // Drops the SDL texture; a streaming one is kept for the next texture of its size.
    void letGoOfDeviceTexture();
    // Copies the pixels into the device texture of the same size; false sets SDL's error.
    bool fill(const unsigned char* pixels, int bytesPerPixel, std::size_t rowBytes, int width,
              int height);

    SDL_Texture* sdl_ = nullptr;
    unsigned generation_ = 0;
    unsigned reloadTried_ = 0;
    unsigned serial_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool streaming_ = false;
    bool opaque_ = false;
    std::string path_;
    PixelBuffer pending_;
};

}  // namespace plat

#include "plat/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "media/ImageCodec.h"
#include "media/PictureSize.h"
#include "plat/media/Image.h"
#include "plat/media/JpegRows.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"
#include "render/TexturePool.h"
#include "render/TextureRegistry.h"

namespace plat {

namespace {

void rgbRowToRgba(const unsigned char* from, unsigned char* to, int width) {
    int x = 0;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    // Four pixels at a time from three words: byte by byte this loop alone took longer than
    // creating the texture.
    for (; x + 4 <= width; x += 4, from += 12, to += 16) {
        std::uint32_t in[3];
        std::memcpy(in, from, sizeof in);
        const std::uint32_t out[4] = {
            in[0] | 0xff000000u, (in[0] >> 24) | (in[1] << 8) | 0xff000000u,
            (in[1] >> 16) | (in[2] << 16) | 0xff000000u, (in[2] >> 8) | 0xff000000u};
        std::memcpy(to, out, sizeof out);
    }
#endif
    for (; x < width; ++x, from += 3, to += 4) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 255;
    }
}

// Every texture is kept as RGBA32 on the device, the surface format of the
// offscreen renderer, so the software renderer copies without conversion.
void copyAsRgba(const unsigned char* pixels, int bytesPerPixel, std::size_t rowBytes, int width,
                int height, unsigned char* to, std::size_t toPitch) {
    for (int y = 0; y < height; ++y, pixels += rowBytes, to += toPitch) {
        if (bytesPerPixel == 4) {
            std::memcpy(to, pixels, std::size_t(width) * 4);
        } else {
            rgbRowToRgba(pixels, to, width);
        }
    }
}

int formatOf(const std::vector<unsigned char>& data) {
    if (data.size() >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        return Image::kPng;
    return Image::kJpeg;
}

// Static textures are filled a band of rows at a time: a browser's WebGL took a 2048 x 2048
// atlas in one piece several times slower than in pieces of a megabyte, and kept the page
// waiting for it.
constexpr std::size_t kUploadBandBytes = std::size_t(1) << 20;

// Rows of a width x height texture sent to the device in one piece.
int bandRows(int width, int height) {
    return int(std::clamp<std::size_t>(kUploadBandBytes / (std::size_t(width) * 4), 1, height));
}

// Textures whose contents were replaced or lost, counted together.
unsigned changes = 0;
// Every texture's fills are counted together, so a texture made where a freed one lived never
// repeats its serial.
unsigned fills = 0;

SDL_Texture* makeDeviceTexture(SDL_Renderer* renderer, int access, int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, width, height);
    if (!texture) {
        Host::log("texture", "cannot make a %d x %d device texture: %s", width, height,
                  SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(
        texture, RenderDevice::isSoftware() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return texture;
}

// A decoded picture's rows gathered, as RGBA, a band at a time in one small buffer and sent
// on to a new device texture, or to the pixels kept for one while there is no device. A large
// picture thus never needs a buffer of its whole size: touching that much fresh memory for the
// first time took about as long as the decoding itself.
class BandedFill : public codec::RowSink {
public:
    ~BandedFill() override {
        if (device_) SDL_DestroyTexture(device_);
    }

    bool begin(int width, int height, bool alpha) override {
        width_ = width;
        height_ = height;
        alpha_ = alpha;
        band_ = bandRows(width, height);
        const std::size_t rgbaRow = std::size_t(width) * 4;
        try {
            if (RenderDevice::hasDevice()) {
                rgba_.resize(rgbaRow * std::size_t(band_));
            } else {
                kept_.resize(rgbaRow * std::size_t(height));
            }
            if (!alpha) rgb_.resize(std::size_t(width) * 3);
        } catch (const std::bad_alloc&) {
            Host::log("texture", "cannot make a %d x %d texture: out of memory", width, height);
            return false;
        }
        if (!RenderDevice::hasDevice()) return true;
        device_ =
            makeDeviceTexture(RenderDevice::renderer(), SDL_TEXTUREACCESS_STATIC, width, height);
        return device_ != nullptr;
    }

    unsigned char* row(int y) override { return alpha_ ? rgbaRow(y) : rgb_.data(); }

    bool rowDone(int y) override {
        if (!alpha_) copyAsRgba(rgb_.data(), 3, 0, width_, 1, rgbaRow(y), 0);
        const bool bandEnds = (y + 1) % band_ == 0 || y + 1 == height_;
        if (!device_ || !bandEnds) return true;
        const int top = y / band_ * band_;
        const SDL_Rect band{0, top, width_, y + 1 - top};
        if (SDL_UpdateTexture(device_, &band, rgba_.data(), width_ * 4) == 0) return true;
        Host::log("texture", "cannot fill a %d x %d device texture: %s", width_, height_,
                  SDL_GetError());
        return false;
    }

    // The filled device texture, now the caller's; null when there was no device.
    SDL_Texture* takeDeviceTexture() { return std::exchange(device_, nullptr); }
    // The filled pixels while there is no device.
    PixelBuffer& keptPixels() { return kept_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool alpha() const { return alpha_; }

private:
    unsigned char* rgbaRow(int y) {
        const std::size_t bytes = std::size_t(width_) * 4;
        return device_ ? rgba_.data() + std::size_t(y % band_) * bytes
                       : kept_.data() + std::size_t(y) * bytes;
    }

    SDL_Texture* device_ = nullptr;
    PixelBuffer rgba_;  // the band on its way to the device
    PixelBuffer kept_;  // every row, without a device
    PixelBuffer rgb_;   // one row of a picture without alpha
    int width_ = 0;
    int height_ = 0;
    int band_ = 1;
    bool alpha_ = false;
};

// The JPEG decoder's rows, which have no alpha, into a banded fill.
class JpegBands : public JpegRowSink {
public:
    explicit JpegBands(BandedFill& fill) : fill_(fill) {}
    bool begin(int width, int height) override { return fill_.begin(width, height, false); }
    unsigned char* row(int y) override { return fill_.row(y); }
    // The decoder cannot be stopped: after a failed band (logged) the rest only run through.
    void rowDone(int y) override { filled_ = filled_ && fill_.rowDone(y); }
    bool filled() const { return filled_; }

private:
    BandedFill& fill_;
    bool filled_ = true;
};

// Decodes a picture file, PNG or JPEG, into `fill`; false, with a log line naming the file,
// when it cannot.
bool decodeInto(BandedFill& fill, const std::vector<unsigned char>& data, const std::string& path) {
    if (formatOf(data) == Image::kJpeg) {
        JpegBands bands(fill);
        return decodeJpegRows(data.data(), data.size(), bands, path) && bands.filled();
    }
    bool stopped = false;
    std::string why;
    if (codec::decodePngRows(data.data(), data.size(), fill, stopped, why)) return true;
    // The fill logs its own failures.
    if (!stopped) Host::log("image", "cannot decode %s: %s", path.c_str(), why.c_str());
    return false;
}

}  // namespace

unsigned Texture::changeCount() { return changes; }

Texture* Texture::create() {
    Texture* texture = new Texture();
    texture->autorelease();
    return texture;
}

Texture::Texture() { TextureRegistry::add(this); }

Texture::~Texture() {
    TextureRegistry::remove(this);
    letGoOfDeviceTexture();
}

bool Texture::initWithImage(const Image& image) {
    const unsigned char* data = image.getData();
    if (!data || image.getWidth() <= 0 || image.getHeight() <= 0) return false;
    return initWithData(data, image.bytesPerPixel(), image.getWidth(), image.getHeight());
}

bool Texture::initWithData(const void* pixels, int bytesPerPixel, int width, int height,
                           std::size_t rowBytes) {
    return init(pixels, bytesPerPixel, width, height, rowBytes, false);
}

bool Texture::initStreaming(const void* pixels, int bytesPerPixel, int width, int height,
                            std::size_t rowBytes) {
    return init(pixels, bytesPerPixel, width, height, rowBytes, true);
}

bool Texture::init(const void* pixels, int bytesPerPixel, int width, int height,
                   std::size_t rowBytes, bool streaming) {
    if (!pixels || width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return false;
    if (rowBytes == 0) rowBytes = std::size_t(width) * std::size_t(bytesPerPixel);
    if (rowBytes < std::size_t(width) * std::size_t(bytesPerPixel)) return false;
    std::string why;
    if (!pictureSizeAllowed(width, height, why)) {
        Host::log("texture", "cannot make a texture of %s", why.c_str());
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    // New pixels show on the next frame.
    RenderDevice::markChanged();
    if (!RenderDevice::hasDevice()) {
        // Kept until first use, once a device exists.
        PixelBuffer rgba;
        try {
            rgba.resize(std::size_t(width) * std::size_t(height) * 4);
        } catch (const std::bad_alloc&) {
            Host::log("texture", "cannot make a %d x %d texture: out of memory", width, height);
            return false;
        }
        copyAsRgba(bytes, bytesPerPixel, rowBytes, width, height, rgba.data(),
                   std::size_t(width) * 4);
        width_ = width;
        height_ = height;
        streaming_ = streaming;
        opaque_ = bytesPerPixel == 3;
        path_.clear();  // raw pixels now; initWithFile names the file again
        dropDeviceTexture();
        pending_ = std::move(rgba);
        return true;
    }
    width_ = width;
    height_ = height;
    streaming_ = streaming;
    opaque_ = bytesPerPixel == 3;
    path_.clear();
    pending_.clear();
    pending_.shrink_to_fit();
    return upload(bytes, bytesPerPixel, rowBytes, width, height);
}

bool Texture::upload(const unsigned char* pixels, int bytesPerPixel, std::size_t rowBytes,
                     int width, int height) {
    SDL_Renderer* renderer = RenderDevice::renderer();
    if (!renderer) return false;
    const int access = streaming_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    int a = 0, w = 0, h = 0;
    // Same object, kind and size: refilled in place so sprites keep their texture.
    const bool reuse = sdl_ && generation_ == RenderDevice::generation() &&
                       SDL_QueryTexture(sdl_, nullptr, &a, &w, &h) == 0 && a == access &&
                       w == width && h == height;
    if (!reuse) {
        letGoOfDeviceTexture();
        // A spare was made on this device with the same settings; every draw sets its own
        // blending and modulation.
        sdl_ = streaming_ ? TexturePool::take(width, height) : nullptr;
        if (!sdl_) sdl_ = makeDeviceTexture(renderer, access, width, height);
        if (!sdl_) return false;
        generation_ = RenderDevice::generation();
    }
    countFill();
    if (fill(pixels, bytesPerPixel, rowBytes, width, height)) return true;
    Host::log("texture", "cannot fill a %d x %d device texture: %s", width, height, SDL_GetError());
    dropDeviceTexture();
    return false;
}

bool Texture::fill(const unsigned char* pixels, int bytesPerPixel, std::size_t rowBytes, int width,
                   int height) {
    if (streaming_) {
        void* target = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(sdl_, nullptr, &target, &pitch) != 0) return false;
        copyAsRgba(pixels, bytesPerPixel, rowBytes, width, height,
                   static_cast<unsigned char*>(target), std::size_t(pitch));
        SDL_UnlockTexture(sdl_);
        return true;
    }
    const std::size_t rgbaRow = std::size_t(width) * 4;
    const int rows = bandRows(width, height);
    // RGB rows are widened one band at a time.
    PixelBuffer rgba;
    try {
        if (bytesPerPixel == 3) rgba.resize(rgbaRow * rows);
    } catch (const std::bad_alloc&) {
        SDL_SetError("out of memory");
        return false;
    }
    for (int y = 0; y < height; y += rows) {
        const SDL_Rect band{0, y, width, std::min(rows, height - y)};
        const unsigned char* from = pixels + std::size_t(y) * rowBytes;
        if (bytesPerPixel == 3) {
            copyAsRgba(from, 3, rowBytes, width, band.h, rgba.data(), rgbaRow);
            if (SDL_UpdateTexture(sdl_, &band, rgba.data(), int(rgbaRow)) != 0) return false;
        } else if (SDL_UpdateTexture(sdl_, &band, from, int(rowBytes)) != 0) {
            return false;
        }
    }
    return true;
}

bool Texture::initRenderTarget(int width, int height) { return initTarget(width, height, false); }

bool Texture::initOpaqueRenderTarget(int width, int height) {
    return initTarget(width, height, true);
}

bool Texture::initTarget(int width, int height, bool opaque) {
    dropDeviceTexture();
    path_.clear();
    pending_.clear();
    streaming_ = opaque_ = false;
    width_ = height_ = 0;
    SDL_Renderer* renderer = RenderDevice::renderer();
    if (!renderer || width <= 0 || height <= 0) return false;
    // RGBA32's bytes with the alpha left unused.
    const Uint32 opaqueFormat =
        SDL_BYTEORDER == SDL_BIG_ENDIAN ? SDL_PIXELFORMAT_RGBX8888 : SDL_PIXELFORMAT_XBGR8888;
    const Uint32 format = opaque ? opaqueFormat : Uint32{SDL_PIXELFORMAT_RGBA32};
    sdl_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!sdl_) {
        Host::log("texture", "cannot make a %d x %d drawing target: %s", width, height,
                  SDL_GetError());
        return false;
    }
    generation_ = RenderDevice::generation();
    width_ = width;
    height_ = height;
    opaque_ = opaque;
    SDL_SetTextureBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    return true;
}

bool Texture::initWithFile(const std::string& path) {
    const std::vector<unsigned char> data = FileUtils::getFileData(path);
    if (data.empty()) {
        Host::log("texture", "cannot load %s: file missing, unreadable or empty", path.c_str());
        return false;
    }
    BandedFill fill;
    if (!decodeInto(fill, data, path)) return false;
    adopt(fill.takeDeviceTexture(), std::move(fill.keptPixels()), fill.width(), fill.height(),
          !fill.alpha());
    path_ = path;
    return true;
}

void Texture::adopt(SDL_Texture* device, PixelBuffer&& kept, int width, int height, bool opaque) {
    RenderDevice::markChanged();
    letGoOfDeviceTexture();
    width_ = width;
    height_ = height;
    streaming_ = false;
    opaque_ = opaque;
    path_.clear();
    sdl_ = device;
    // Empty when there is a device; otherwise uploaded on first use, once there is one.
    pending_ = std::move(kept);
    if (!sdl_) return;
    generation_ = RenderDevice::generation();
    countFill();
}

void Texture::countFill() {
    if (serial_ != 0) ++changes;
    serial_ = ++fills;
}

bool Texture::reload() {
    if (path_.empty()) return false;
    const std::string path = path_;
    const bool ok = initWithFile(path);
    path_ = path;  // still a file texture when this attempt failed
    return ok;
}

SDL_Texture* Texture::deviceTexture() {
    const unsigned generation = RenderDevice::generation();
    if (sdl_ && generation_ == generation) return sdl_;
    if (sdl_) sdl_ = nullptr;  // its renderer is gone, and the texture with it
    if (!RenderDevice::hasDevice()) return nullptr;
    if (!pending_.empty()) {
        PixelBuffer rgba = std::move(pending_);
        pending_.clear();
        upload(rgba.data(), 4, std::size_t(width_) * 4, width_, height_);
        return sdl_;
    }
    // A file texture reloads itself, but only once per device so a missing file
    // does not cost a read every frame.
    if (!path_.empty() && reloadTried_ != generation) {
        reloadTried_ = generation;
        if (!reload()) return nullptr;
        return sdl_;
    }
    return nullptr;
}

void Texture::letGoOfDeviceTexture() {
    if (sdl_ && generation_ == RenderDevice::generation() && RenderDevice::hasDevice()) {
        TexturePool::give(sdl_);
        sdl_ = nullptr;
        return;
    }
    dropDeviceTexture();
}

void Texture::dropDeviceTexture() {
    if (sdl_) ++changes;
    if (sdl_ && generation_ == RenderDevice::generation() && RenderDevice::hasDevice())
        SDL_DestroyTexture(sdl_);
    sdl_ = nullptr;
}

}  // namespace plat

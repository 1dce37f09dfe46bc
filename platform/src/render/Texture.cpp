#include "plat/render/Texture.h"

#include <SDL.h>

#include <cstring>
#include <new>

#include "media/PictureSize.h"
#include "plat/media/Image.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"
#include "render/TextureRegistry.h"

namespace plat {

namespace {

// Every texture is kept as RGBA32 on the device, the surface format of the
// offscreen renderer, so the software renderer copies without conversion.
std::vector<unsigned char> toRgba(const unsigned char* pixels, int bytesPerPixel, int width,
                                  int height) {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::vector<unsigned char> rgba(count * 4);
    if (bytesPerPixel == 4) {
        std::memcpy(rgba.data(), pixels, rgba.size());
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            rgba[i * 4 + 0] = pixels[i * 3 + 0];
            rgba[i * 4 + 1] = pixels[i * 3 + 1];
            rgba[i * 4 + 2] = pixels[i * 3 + 2];
            rgba[i * 4 + 3] = 255;
        }
    }
    return rgba;
}

int formatOf(const std::vector<unsigned char>& data) {
    if (data.size() >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        return Image::kPng;
    return Image::kJpeg;
}

}  // namespace

Texture* Texture::create() {
    Texture* texture = new Texture();
    texture->autorelease();
    return texture;
}

Texture::Texture() { TextureRegistry::add(this); }

Texture::~Texture() {
    TextureRegistry::remove(this);
    dropDeviceTexture();
}

bool Texture::initWithImage(const Image& image) {
    const unsigned char* data = image.getData();
    if (!data || image.getWidth() <= 0 || image.getHeight() <= 0) return false;
    return initWithData(data, image.bytesPerPixel(), image.getWidth(), image.getHeight());
}

bool Texture::initWithData(const void* pixels, int bytesPerPixel, int width, int height) {
    if (!pixels || width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return false;
    std::string why;
    if (!pictureSizeAllowed(width, height, why)) {
        Host::log("texture", "cannot make a texture of %s", why.c_str());
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    // RGBA pixels go to a running device as they are; only the others need a converted copy.
    const bool direct = bytesPerPixel == 4 && RenderDevice::hasDevice();
    std::vector<unsigned char> rgba;
    try {
        if (!direct) rgba = toRgba(bytes, bytesPerPixel, width, height);
    } catch (const std::bad_alloc&) {
        Host::log("texture", "cannot make a %d x %d texture: out of memory", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    path_.clear();  // raw pixels now; initWithFile names the file again
    if (!RenderDevice::hasDevice()) {
        // Uploaded on first use, once a device exists.
        dropDeviceTexture();
        pending_ = std::move(rgba);
        return true;
    }
    pending_.clear();
    pending_.shrink_to_fit();
    return upload(direct ? bytes : rgba.data(), width, height);
}

bool Texture::upload(const unsigned char* rgba, int width, int height) {
    SDL_Renderer* renderer = RenderDevice::renderer();
    if (!renderer) return false;
    if (sdl_ && generation_ == RenderDevice::generation()) {
        int w = 0, h = 0;
        SDL_QueryTexture(sdl_, nullptr, nullptr, &w, &h);
        // Same object and size: update in place so sprites keep their texture.
        if (w == width && h == height)
            return SDL_UpdateTexture(sdl_, nullptr, rgba, width * 4) == 0;
    }
    dropDeviceTexture();
    sdl_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width,
                             height);
    if (!sdl_) {
        Host::log("texture", "cannot make a %d x %d device texture: %s", width, height,
                  SDL_GetError());
        return false;
    }
    generation_ = RenderDevice::generation();
    SDL_SetTextureBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(
        sdl_, RenderDevice::isSoftware() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (SDL_UpdateTexture(sdl_, nullptr, rgba, width * 4) != 0) {
        Host::log("texture", "cannot fill a %d x %d device texture: %s", width, height,
                  SDL_GetError());
        dropDeviceTexture();
        return false;
    }
    return true;
}

bool Texture::initWithFile(const std::string& path) {
    const std::vector<unsigned char> data = FileUtils::getFileData(path);
    if (data.empty()) {
        Host::log("texture", "cannot load %s: file missing, unreadable or empty", path.c_str());
        return false;
    }
    Image image;
    // The image logs why it cannot decode, naming the file.
    if (!image.initWithImageData(data.data(), data.size(), formatOf(data), 0, 0, 8, path))
        return false;
    if (!initWithImage(image)) return false;
    path_ = path;
    return true;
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
        std::vector<unsigned char> rgba = std::move(pending_);
        pending_.clear();
        upload(rgba.data(), width_, height_);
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

void Texture::dropDeviceTexture() {
    if (sdl_ && generation_ == RenderDevice::generation() && RenderDevice::hasDevice())
        SDL_DestroyTexture(sdl_);
    sdl_ = nullptr;
}

}  // namespace plat

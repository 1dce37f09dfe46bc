#include "plat/media/Image.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "media/ImageCodec.h"
#include "plat/system/FileUtils.h"

namespace plat {

Image::~Image() = default;

void Image::clear() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
    hasAlpha_ = false;
    premultipliedAlpha_ = false;
}

void Image::assign(std::vector<unsigned char>&& pixels, int width, int height, bool alpha) {
    pixels_ = std::move(pixels);
    width_ = static_cast<short>(width);
    height_ = static_cast<short>(height);
    bitsPerComponent_ = 8;
    hasAlpha_ = alpha;
    premultipliedAlpha_ = false;
}

bool Image::initWithPixels(std::vector<unsigned char>&& pixels, int width, int height, bool alpha) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
    const std::size_t need = static_cast<std::size_t>(width) * height * (alpha ? 4 : 3);
    if (pixels.size() != need) return false;
    assign(std::move(pixels), width, height, alpha);
    return true;
}

bool Image::initWithImageData(const void* data, std::size_t length, int format, int width,
                              int height, int bitsPerComponent) {
    clear();
    if (!data || length == 0 || bitsPerComponent != 8 || width < 0 || height < 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    codec::Decoded decoded;
    bool ok = false;
    switch (format) {
        case kJpeg:
            ok = codec::decodeJpeg(bytes, length, false, 0, 0, decoded);
            break;
        case kJpegToRgba:
            ok = codec::decodeJpeg(bytes, length, true, width, height, decoded);
            break;
        case kPng:
            ok = codec::decodePng(bytes, length, decoded);
            break;
        case kRawData: {
            if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
            const std::size_t need = static_cast<std::size_t>(width) * height * 4;
            if (length < need) return false;
            try {
                decoded.pixels.assign(bytes, bytes + need);
            } catch (const std::bad_alloc&) {
                return false;
            }
            decoded.width = width;
            decoded.height = height;
            decoded.alpha = true;
            ok = true;
            break;
        }
        default:
            return false;
    }
    if (!ok || decoded.width <= 0 || decoded.height <= 0 || decoded.width > kMaxSide ||
        decoded.height > kMaxSide) {
        return false;
    }
    assign(std::move(decoded.pixels), decoded.width, decoded.height, decoded.alpha);
    return true;
}

bool Image::initWithEnlarged(const Image& source, int factor) {
    if (source.isEmpty() || factor < 1) return false;
    const int w = source.getWidth() * factor;
    const int h = source.getHeight() * factor;
    if (w > kMaxSide || h > kMaxSide) return false;
    const int bpp = source.bytesPerPixel();
    const std::size_t srcRow = static_cast<std::size_t>(source.getWidth()) * bpp;
    const std::size_t dstRow = static_cast<std::size_t>(w) * bpp;
    std::vector<unsigned char> pixels;
    try {
        pixels.resize(dstRow * h);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const unsigned char* src = source.getData();
    for (int y = 0; y < source.getHeight(); ++y) {
        unsigned char* first = pixels.data() + static_cast<std::size_t>(y) * factor * dstRow;
        const unsigned char* in = src + y * srcRow;
        unsigned char* out = first;
        for (int x = 0; x < source.getWidth(); ++x, in += bpp) {
            for (int k = 0; k < factor; ++k, out += bpp) std::memcpy(out, in, bpp);
        }
        // The other rows of the block repeat the first one.
        for (int k = 1; k < factor; ++k) std::memcpy(first + k * dstRow, first, dstRow);
    }
    assign(std::move(pixels), w, h, source.hasAlpha());
    return true;
}

bool Image::initWithPngFile(const std::string& path) {
    std::vector<unsigned char> data = FileUtils::getFileData(path);
    return initWithImageData(data.data(), data.size(), kPng);
}

bool Image::encodePng(std::vector<unsigned char>& out) const {
    if (isEmpty()) return false;
    return codec::encodePng(getData(), getWidth(), getHeight(), hasAlpha(), out);
}

bool Image::saveToPng(const std::string& path) const {
    std::vector<unsigned char> png;
    if (path.empty() || !encodePng(png)) return false;
    // Written beside the target and renamed over it, so readers never see half a file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace plat

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plat/media/PixelBuffer.h"

namespace plat {

// A decoded picture in memory: rows top first, 3 bytes a pixel (RGB) or 4 (RGBA, straight
// alpha), 8 bits a component. Plain value holder, not reference counted; the game's picture
// class derives from it. Sizes are 16-bit, so neither side may exceed kMaxSide pixels, and no
// picture may have more than maxPixels() pixels.
class Image {
public:
    enum Format { kJpeg = 0, kPng = 1, kRawData = 2, kJpegToRgba = 4 };
    static constexpr int kMaxSide = 32767;
    // The largest picture the game ships is 1200 x 1200; this leaves room and still fits a phone.
    static constexpr std::size_t kDefaultMaxPixels = 4096u * 4096u;

    // The most pixels a decoded, copied or enlarged picture (and a texture) may have; larger ones
    // are refused, with a log line, before any pixel buffer is reserved. Process-wide; values
    // too large to address at 4 bytes a pixel are lowered to the largest that is.
    static void setMaxPixels(std::size_t pixels);
    static std::size_t maxPixels();

    Image() = default;
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;
    virtual ~Image();

    // Decodes `length` bytes at `data` into this image, replacing what it held.
    //   kJpeg: RGB. kPng: as stored; grey becomes RGB, grey+alpha RGBA, a palette RGB (RGBA
    //   when it has transparency), 16-bit samples are reduced to 8.
    //   kRawData: a copy of RGBA pixels, width x height x 4 bytes (length must cover them).
    //   kJpegToRgba: RGBA with alpha 255; width/height are crop limits (0 = none) that keep
    //   the top-left corner. The limit of maxPixels() applies to the whole picture.
    // Only 8 bits per component is supported. Corrupt, truncated or oversized data gives false,
    // leaves the image empty and logs why, naming `source` (the file the bytes came from; empty
    // names the data by format and length); it never aborts.
    [[nodiscard]] bool initWithImageData(const void* data, std::size_t length, int format,
                                         int width = 0, int height = 0, int bitsPerComponent = 8,
                                         const std::string& source = std::string());
    // Makes this image `factor` times larger than `source` by repeating each pixel; factor >= 1
    // and the result within kMaxSide and maxPixels(). `source` may be this image. False leaves
    // this unchanged. An image that has the result's size already is written over in place.
    [[nodiscard]] bool initWithEnlarged(const Image& source, int factor);
    // Reads a PNG file whole and decodes it (kPng); false, with a log line, when it cannot.
    [[nodiscard]] bool initWithPngFile(const std::string& path);
    // Writes the image as an 8-bit RGB or RGBA PNG, replacing the file atomically; false, with
    // a log line, on an empty image or a write error.
    [[nodiscard]] bool saveToPng(const std::string& path) const;
    // Encodes the image as PNG into `out`; false on an empty image.
    [[nodiscard]] bool encodePng(std::vector<unsigned char>& out) const;

    // Takes over `pixels`, exactly width x height x (alpha ? 4 : 3) bytes, rows top first.
    // Sides from 0 to kMaxSide; a zero side means no pixels (e.g. the box of an empty text).
    // False (image unchanged) when the buffer does not match.
    [[nodiscard]] bool initWithPixels(PixelBuffer&& pixels, int width, int height, bool alpha);
    // Empties the image (no pixels, zero size).
    void clear();

    short getWidth() const { return width_; }
    short getHeight() const { return height_; }
    // Pixel bytes, getDataLen() of them; null when empty.
    const unsigned char* getData() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    unsigned char* getData() { return pixels_.empty() ? nullptr : pixels_.data(); }
    std::size_t getDataLen() const { return pixels_.size(); }
    bool hasAlpha() const { return hasAlpha_; }
    // 4 with alpha, else 3.
    int bytesPerPixel() const { return hasAlpha_ ? 4 : 3; }
    bool isEmpty() const { return pixels_.empty(); }

private:
    void assign(PixelBuffer&& pixels, int width, int height, bool alpha);
    bool decode(const unsigned char* data, std::size_t length, int format, int width, int height,
                std::string& why);

    PixelBuffer pixels_;
    short width_ = 0;
    short height_ = 0;
    bool hasAlpha_ = false;
};

}  // namespace plat

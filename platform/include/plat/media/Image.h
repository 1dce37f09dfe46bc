#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

// A decoded picture in memory: rows top first, 3 bytes a pixel (RGB) or 4 (RGBA, straight
// alpha). Plain polymorphic value holder, not reference counted; the game's picture class
// derives from it. Sizes are 16-bit, so neither side may exceed kMaxSide pixels.
class Image {
public:
    enum Format { kJpeg = 0, kPng = 1, kRawData = 2, kJpegToRgba = 4 };
    static constexpr int kMaxSide = 32767;

    Image() = default;
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;

    // Decodes `length` bytes at `data` into this image, replacing what it held.
    //   kJpeg: RGB. kPng: as stored; grey becomes RGB, grey+alpha RGBA, a palette RGB (RGBA
    //   when it has transparency), 16-bit samples are reduced to 8.
    //   kRawData: a copy of RGBA pixels, width x height x 4 bytes (length must cover them).
    //   kJpegToRgba: RGBA with alpha 255; width/height are crop limits (0 = none) that keep
    //   the top-left corner.
    // Only 8 bits per component is supported. Corrupt, truncated or oversized data gives false
    // and leaves the image empty; it never aborts.
    [[nodiscard]] bool initWithImageData(const void* data, std::size_t length, int format,
                                         int width = 0, int height = 0, int bitsPerComponent = 8);
    // Makes this image `factor` times larger than `source` by repeating each pixel; factor >= 1
    // and the result within kMaxSide. `source` may be this image. False leaves this unchanged.
    bool initWithEnlarged(const Image& source, int factor);
    // Reads a PNG file whole and decodes it (kPng).
    [[nodiscard]] bool initWithPngFile(const std::string& path);
    // Writes the image as an 8-bit RGB or RGBA PNG; false on an empty image or a write error.
    // The file is written under a temporary name and renamed, so it is never left torn.
    [[nodiscard]] bool saveToPng(const std::string& path) const;
    // Encodes the image as PNG into `out`; false on an empty image.
    [[nodiscard]] bool encodePng(std::vector<unsigned char>& out) const;

    // Takes over `pixels`, exactly width x height x (alpha ? 4 : 3) bytes, rows top first.
    // Sides from 0 to kMaxSide; a zero side means no pixels (e.g. the box of an empty text).
    // False (image unchanged) when the buffer does not match.
    [[nodiscard]] bool initWithPixels(std::vector<unsigned char>&& pixels, int width, int height,
                                      bool alpha);
    // Empties the image (no pixels, zero size).
    void clear();

    virtual short getWidth() const { return width_; }
    virtual short getHeight() const { return height_; }
    virtual int getBitsPerComponent() const { return bitsPerComponent_; }
    // Declared after the accessors so a derived picture's own virtual functions follow them.
    virtual ~Image();
    // Pixel bytes, getDataLen() of them; null when empty.
    const unsigned char* getData() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    unsigned char* getData() { return pixels_.empty() ? nullptr : pixels_.data(); }
    std::size_t getDataLen() const { return pixels_.size(); }
    bool hasAlpha() const { return hasAlpha_; }
    // Always false for decoded images: alpha is kept straight, as SDL blends it.
    bool isPremultipliedAlpha() const { return premultipliedAlpha_; }
    // 4 with alpha, else 3.
    int bytesPerPixel() const { return hasAlpha_ ? 4 : 3; }
    bool isEmpty() const { return pixels_.empty(); }

private:
    void assign(std::vector<unsigned char>&& pixels, int width, int height, bool alpha);

    std::vector<unsigned char> pixels_;
    short width_ = 0;
    short height_ = 0;
    int bitsPerComponent_ = 8;
    bool hasAlpha_ = false;
    bool premultipliedAlpha_ = false;
};

}  // namespace plat

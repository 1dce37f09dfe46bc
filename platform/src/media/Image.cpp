/*
 * Holds a picture as 8-bit RGB or RGBA rows and fills it from encoded data, raw pixels, a PNG file
 * or an enlarged copy of another image. Encoded input runs through initWithImageData to decode,
 * which works on a local result and hands it to assign only on success. A process-wide pixel
 * limit, checked by pictureSizeAllowed, bounds what decoding and enlarging may allocate. Failures
 * are returned as false, and the loading, enlarging and saving methods also log a reason.
 */
#include "plat/media/Image.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "media/ImageCodec.h"
#include "media/PictureSize.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"

namespace plat {

namespace {

// Capped so that the bytes of any allowed picture, at 4 a pixel, can be addressed.
constexpr std::size_t kHighestMaxPixels = SIZE_MAX / 4;

// Atomic, so the limit can be changed while another thread decodes. Being a local static, it is
// set up on first use, even from another file's static initializer.
std::atomic<std::size_t>& maxPixelsSetting() {
    static std::atomic<std::size_t> pixels{Image::kDefaultMaxPixels};
    return pixels;
}

// Used for log text only; an unknown format still gets a usable word.
const char* formatName(int format) {
    switch (format) {
        case Image::kJpeg:
        case Image::kJpegToRgba:
            return "JPEG";
        case Image::kPng:
            return "PNG";
        case Image::kRawData:
            return "raw RGBA";
        default:
            return "picture";
    }
}

}  // namespace

// Writes why only on refusal. A negative side counts as 0 and so passes here; callers that can
// receive one must refuse it themselves, as decode does for raw data.
bool pictureSizeAllowed(long long width, long long height, std::string& why) {
    char text[160];
    if (width > Image::kMaxSide || height > Image::kMaxSide) {
        std::snprintf(text, sizeof text, "%lld x %lld pixels, a side over %d", width, height,
                      Image::kMaxSide);
        why = text;
        return false;
    }
    // Both sides fit in 16 bits here, so the product cannot overflow.
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(width < 0 ? 0 : width) * (height < 0 ? 0 : height);
    // Read once, so that the comparison and the message use the same limit even if it changes
    // meanwhile.
    const std::size_t limit = Image::maxPixels();
    if (pixels <= limit) return true;
    std::snprintf(text, sizeof text, "%lld x %lld pixels, over the limit of %zu pixels", width,
                  height, limit);
    why = text;
    return false;
}

void Image::setMaxPixels(std::size_t pixels) {
    // A larger request is lowered without notice: SIZE_MAX is stored as SIZE_MAX / 4.
    maxPixelsSetting() = pixels < kHighestMaxPixels ? pixels : kHighestMaxPixels;
}

std::size_t Image::maxPixels() { return maxPixelsSetting(); }

Image::~Image() = default;

void Image::clear() {
    pixels_.clear();
    // clear() alone may keep the memory reserved; this asks for it to be given back.
    pixels_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
    hasAlpha_ = false;
}

// Checks nothing itself. Callers must have kept both sides within kMaxSide, so that they fit a
// short, and the buffer must match the size and alpha.
void Image::assign(PixelBuffer&& pixels, int width, int height, bool alpha) {
    pixels_ = std::move(pixels);
    width_ = static_cast<short>(width);
    height_ = static_cast<short>(height);
    hasAlpha_ = alpha;
}

// Takes over the buffer only if its size is exact: 2 x 3 without alpha needs 18 bytes, with alpha
// 24. On failure both this image and the caller's buffer are left as they were. The limit set by
// setMaxPixels is not applied here.
bool Image::initWithPixels(PixelBuffer&& pixels, int width, int height, bool alpha) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
    // 64-bit, so that a 32767 x 32767 RGBA size cannot wrap a 32-bit size_t.
    const std::uint64_t need = static_cast<std::uint64_t>(width) * height * (alpha ? 4 : 3);
    if (pixels.size() != need) return false;
    assign(std::move(pixels), width, height, alpha);
    return true;
}

bool Image::initWithImageData(const void* data, std::size_t length, int format, int width,
                              int height, int bitsPerComponent, const std::string& source) {
    // The old picture goes first, so after any failure the image is empty.
    clear();
    std::string why;
    // Each branch but the last only sets the reason; decode runs when the earlier checks have
    // passed, and its success is the one way past the log below.
    if (!data || length == 0) {
        why = "no data";
    } else if (bitsPerComponent != 8) {
        why = std::to_string(bitsPerComponent) + " bits per component (only 8 is supported)";
    } else if (width < 0 || height < 0) {
        why = "negative size";
    } else if (decode(static_cast<const unsigned char*>(data), length, format, width, height,
                      why)) {
        return true;
    }
    // source serves only to name the input in the log; without it the format and length are given
    // instead.
    if (source.empty()) {
        Host::log("image", "cannot decode %s data of %zu bytes: %s", formatName(format), length,
                  why.c_str());
    } else {
        Host::log("image", "cannot decode %s: %s", source.c_str(), why.c_str());
    }
    return false;
}

bool Image::decode(const unsigned char* data, std::size_t length, int format, int width, int height,
                   std::string& why) {
    codec::Decoded decoded;
    bool ok = false;
    switch (format) {
        case kJpeg:
            // The zeros mean no cropping. Width and height from the caller matter only for
            // kJpegToRgba, where they are upper limits, and for raw data, where they are the size
            // itself.
            ok = codec::decodeJpeg(data, length, false, 0, 0, decoded, why);
            break;
        case kJpegToRgba:
            ok = codec::decodeJpeg(data, length, true, width, height, decoded, why);
            break;
        case kPng:
            ok = codec::decodePng(data, length, decoded, why);
            break;
        case kRawData: {
            if (width <= 0 || height <= 0) {
                why = "no size given";
                return false;
            }
            if (!pictureSizeAllowed(width, height, why)) return false;
            // The check above keeps width * height within SIZE_MAX / 4, so this cannot wrap. A 2 x
            // 2 picture needs 16 bytes; extra bytes after those are accepted and ignored.
            const std::size_t need = static_cast<std::size_t>(width) * height * 4;
            if (length < need) {
                why = "shorter than " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels";
                return false;
            }
            try {
                decoded.pixels.assign(data, data + need);
            } catch (const std::bad_alloc&) {
                why = "out of memory";
                return false;
            }
            decoded.width = width;
            decoded.height = height;
            decoded.alpha = true;
            ok = true;
            break;
        }
        default:
            why = "unknown format " + std::to_string(format);
            return false;
    }
    if (!ok) return false;
    if (decoded.width <= 0 || decoded.height <= 0) {
        why = "empty picture";
        return false;
    }
    // The first change to this image; each failure above returned before it.
    assign(std::move(decoded.pixels), decoded.width, decoded.height, decoded.alpha);
    return true;
}

// Repeats each pixel as a factor x factor block, without smoothing. A refusal leaves this image
// unchanged.
bool Image::initWithEnlarged(const Image& source, int factor) {
    if (source.isEmpty()) {
        Host::log("image", "cannot enlarge an empty image");
        return false;
    }
    if (factor < 1) {
        Host::log("image", "cannot enlarge by %d: the factor must be at least 1", factor);
        return false;
    }
    // Computed in 64 bits, since a large factor would overflow an int: 1000 x 3000000 is already
    // over its range.
    const long long w = static_cast<long long>(source.getWidth()) * factor;
    const long long h = static_cast<long long>(source.getHeight()) * factor;
    std::string why;
    if (!pictureSizeAllowed(w, h, why)) {
        Host::log("image", "cannot enlarge %d x %d by %d: %s", source.getWidth(),
                  source.getHeight(), factor, why.c_str());
        return false;
    }
    const int bpp = source.bytesPerPixel();
    const std::size_t srcRow = static_cast<std::size_t>(source.getWidth()) * bpp;
    const std::size_t dstRow = static_cast<std::size_t>(w) * bpp;
    // A separate buffer, so that an image can be enlarged from itself: the loops still read the
    // old pixels, which assign replaces at the end.
    PixelBuffer pixels;
    // Every byte is written, so a buffer of the size that this image already has is used
    // again: fresh memory costs the system a fault and a clearing every page.
    if (&source != this && pixels_.size() == dstRow * h) pixels = std::move(pixels_);
    try {
        pixels.resize(dstRow * h);
    } catch (const std::bad_alloc&) {
        Host::log("image", "cannot enlarge %lld x %lld: out of memory", w, h);
        return false;
    }
    const unsigned char* src = source.getData();
    for (int y = 0; y < source.getHeight(); ++y) {
        // Start of the block of rows for source row y. Enlarging a 2 x 2 RGB picture by 3 gives
        // dstRow = 6 * 3 = 18, so row 1 starts at byte 1 * 3 * 18 = 54.
        unsigned char* first = pixels.data() + static_cast<std::size_t>(y) * factor * dstRow;
        const unsigned char* in = src + y * srcRow;
        unsigned char* out = first;
        for (int x = 0; x < source.getWidth(); ++x, in += bpp) {
            // Writes the pixel factor times side by side; out runs on across the row while in
            // moves once per source pixel.
            for (int k = 0; k < factor; ++k, out += bpp) std::memcpy(out, in, bpp);
        }
        // The other rows of the block repeat the first one.
        for (int k = 1; k < factor; ++k) std::memcpy(first + k * dstRow, first, dstRow);
    }
    assign(std::move(pixels), static_cast<int>(w), static_cast<int>(h), source.hasAlpha());
    return true;
}

bool Image::initWithPngFile(const std::string& path) {
    std::vector<unsigned char> data = FileUtils::getFileData(path);
    if (data.empty()) {
        // Matches a failed decode, which also leaves the image empty.
        clear();
        Host::log("image", "cannot load %s: file missing, unreadable or empty", path.c_str());
        return false;
    }
    // PNG carries its own size, so 0, 0 is passed; 8 is the one depth that initWithImageData
    // accepts.
    return initWithImageData(data.data(), data.size(), kPng, 0, 0, 8, path);
}

bool Image::encodePng(std::vector<unsigned char>& out) const {
    if (isEmpty()) return false;
    return codec::encodePng(getData(), getWidth(), getHeight(), hasAlpha(), out);
}

bool Image::saveToPng(const std::string& path) const {
    std::vector<unsigned char> png;
    // Encoded fully in memory first, so a failed encoding never reaches the file.
    if (!encodePng(png)) {
        Host::log("image", "cannot save %s: %s", path.c_str(),
                  isEmpty() ? "the image is empty" : "PNG encoding failed");
        return false;
    }
    // The writer logs its own failures.
    return writeFileAtomically(path, png.data(), png.size());
}

}  // namespace plat

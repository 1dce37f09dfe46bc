#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plat/media/PixelBuffer.h"

// Decoders and the encoder behind plat::Image; not part of the platform's interface.
namespace plat::codec {

struct Decoded {
    // Sized by the decoder, which then writes every byte.
    PixelBuffer pixels;
    int width = 0;
    int height = 0;
    bool alpha = false;
};

// The decoders refuse a picture whose header is over the size limit (pictureSizeAllowed)
// before they reserve its pixels. On failure `why` says what was wrong, for a log line.

// JPEG to RGB, or to RGBA with alpha 255; maxWidth/maxHeight > 0 crop to the top-left corner.
bool decodeJpeg(const unsigned char* data, std::size_t length, bool rgba, int maxWidth,
                int maxHeight, Decoded& out, std::string& why);
// PNG to 8-bit RGB or RGBA.
bool decodePng(const unsigned char* data, std::size_t length, Decoded& out, std::string& why);
// 8-bit RGB or RGBA rows (top first) to a PNG file image.
bool encodePng(const unsigned char* pixels, int width, int height, bool alpha,
               std::vector<unsigned char>& out);

}  // namespace plat::codec

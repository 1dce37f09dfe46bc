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
// Receives a decoded picture row by row, top first, so that it can go straight where it is
// wanted instead of into a buffer of the whole picture first.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The picture's size, and whether its rows have alpha (4 bytes a pixel, else 3), before
    // any row; false refuses the picture.
    virtual bool begin(int width, int height, bool alpha) = 0;
    // Where row y is written: width * (alpha ? 4 : 3) bytes that stay valid until rowDone(y).
    virtual unsigned char* row(int y) = 0;
    // Row y has been written; false stops the decoding.
    virtual bool rowDone(int y) = 0;
};

// As decodePng, the rows handed to `sink` one by one. `stopped` is set when the sink refused
// the picture or stopped it (`why` is then left to the sink); rows handed out before a failure
// may hold part of the picture.
bool decodePngRows(const unsigned char* data, std::size_t length, RowSink& sink, bool& stopped,
                   std::string& why);
// 8-bit RGB or RGBA rows (top first) to a PNG file image.
bool encodePng(const unsigned char* pixels, int width, int height, bool alpha,
               std::vector<unsigned char>& out);

}  // namespace plat::codec

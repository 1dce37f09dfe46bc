#pragma once

#include <cstddef>
#include <string>

namespace plat {

// Receives a JPEG picture row by row as RGB, so a caller can decode straight into a buffer of
// its own (an atlas) instead of into a picture that is then copied.
class JpegRowSink {
public:
    virtual ~JpegRowSink() = default;
    // The picture's size, before any row; false refuses the picture.
    virtual bool begin(int width, int height) = 0;
    // Where row y (0 = top) is written: width * 3 bytes that stay valid until rowDone(y).
    virtual unsigned char* row(int y) = 0;
    // Row y has been written.
    virtual void rowDone(int y) = 0;
};

// Decodes `length` bytes of JPEG into `sink`, rows top first. False when the sink refuses the
// size, or when the data is corrupt, truncated or over Image::maxPixels(); then one log line
// names `source` and the reason (none for a refusal by the sink). Rows handed out before a
// failure may hold part of the picture.
[[nodiscard]] bool decodeJpegRows(const void* data, std::size_t length, JpegRowSink& sink,
                                  const std::string& source);

}  // namespace plat

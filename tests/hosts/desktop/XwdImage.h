#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A window dump as xwd writes it (X Window Dump, version 7): the header's fields are
// big-endian 32-bit words, followed by the window name and the colour map, then the pixel
// rows in the server's byte order. Only what an X server of today sends is read: ZPixmap rows
// of a TrueColor or DirectColor visual (SDL's GL windows get the latter), 24 or 32 bits a
// pixel.
class XwdImage {
public:
    // Replaces the picture with the dump in bytes; false, with why, when it is cut short or
    // of a kind not read here.
    [[nodiscard]] bool parse(const std::string& bytes, std::string& why);

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel in column x, row y (top first); both inside the picture.
    Rgb at(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

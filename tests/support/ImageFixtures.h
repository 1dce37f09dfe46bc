#pragma once

// Pictures encoded at run time with the bare libjpeg and libpng, for tests, benchmarks and
// fuzz seeds.

#include <functional>
#include <vector>

namespace fixtures {

struct Rgb {
    unsigned char r, g, b;
};

struct JpegOptions {
    int quality = 95;
    bool progressive = false;
};

// A JPEG of packed RGB pixels, width * height * 3 bytes, top row first.
std::vector<unsigned char> encodeJpeg(const std::vector<unsigned char>& rgb, int width, int height,
                                      const JpegOptions& options = {});

// A JPEG of the given size; colour(x, y) gives each pixel.
std::vector<unsigned char> makeJpeg(int width, int height,
                                    const std::function<Rgb(int x, int y)>& colour,
                                    const JpegOptions& options = {});

// A PNG written straight with libpng: any colour type and depth, optional palette, optional
// tRNS chunk, raw rows exactly as they go into the file.
struct PngLayout {
    int width = 1;
    int height = 1;
    int colorType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    std::vector<std::vector<unsigned char>> rows;
    std::vector<Rgb> palette;
    std::vector<unsigned char> trnsAlpha;  // palette alphas
    bool greyTrns = false;                 // tRNS for a grey picture
    int greyTrnsValue = 0;
    bool interlaced = false;

    static PngLayout of(int w, int h, int type, int depth,
                        std::vector<std::vector<unsigned char>> pixelRows = {}) {
        PngLayout s;
        s.width = w;
        s.height = h;
        s.colorType = type;
        s.bitDepth = depth;
        s.rows = std::move(pixelRows);
        return s;
    }
};
std::vector<unsigned char> makePng(const PngLayout& layout);

}  // namespace fixtures

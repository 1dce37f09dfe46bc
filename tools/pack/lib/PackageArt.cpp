/*
 * Draws a package's two small pictures: a thumbnail of four tiles, and an information picture with
 * one large and two small framed tiles. Layouts are in design units multiplied by scale, so one
 * set of numbers serves every size. Later calls paint over earlier ones, and fill and paste do no
 * clipping, so each box must lie within the canvas. pictures must not be empty, since pick divides
 * by its size.
 */
#include "PackageArt.h"

#include <algorithm>

#include "Resample.h"

namespace pack {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kCard = {0x20, 0x24, 0x2C};
constexpr Rgb kBoardTop = {0x39, 0x42, 0x4E};
constexpr Rgb kBoardBottom = {0x14, 0x18, 0x1E};
constexpr Rgb kFrame = {0xF5, 0xF0, 0xE6};

// A rectangle in design units, drawn at a scale.
struct Box {
    int x, y, w, h;
};

void fill(Photo& canvas, Box box, int scale, Rgb colour) {
    for (int y = box.y * scale; y < (box.y + box.h) * scale; ++y)
        for (int x = box.x * scale; x < (box.x + box.w) * scale; ++x) {
            std::uint8_t* p = canvas.at(x, y);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
}

void fillVertical(Photo& canvas, Rgb top, Rgb bottom) {
    for (int y = 0; y < canvas.height; ++y) {
        // Runs from 0 in the top row to 255 in the bottom one; a single row would divide by zero.
        // In 80 rows, row 40 gives 129, which mixes 57 and 20 into 38.
        const int t = canvas.height > 1 ? y * 255 / (canvas.height - 1) : 0;
        const auto mix = [t](int a, int b) { return std::uint8_t((a * (255 - t) + b * t) / 255); };
        const Rgb row = {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
        fill(canvas, Box{0, y, canvas.width, 1}, 1, row);
    }
}

void paste(Photo& canvas, const Photo& picture, Box box, int scale) {
    const Photo tile = resized(picture, box.w * scale, box.h * scale);
    for (int y = 0; y < tile.height; ++y)
        std::copy_n(tile.at(0, y), std::size_t(tile.width) * 3,
                    canvas.at(box.x * scale, box.y * scale + y));
}

// Wraps round when there are too few pictures: with two, the thumbnail shows 0, 1, 0, 1.
const Photo& pick(const std::vector<Photo>& pictures, std::size_t i) {
    return pictures[i % pictures.size()];
}

}  // namespace

Photo packageThumbnail(const std::vector<Photo>& pictures, int scale) {
    Photo canvas(100 * scale, 100 * scale);
    fill(canvas, Box{0, 0, 100, 100}, scale, kCard);
    // k % 2 is the column and k / 2 the row. Tile 3 starts at 3 + 48 = 51 and ends at 97, which
    // leaves the same margin of 3 as at the left and top.
    for (int k = 0; k < 4; ++k)
        paste(canvas, pick(pictures, std::size_t(k)),
              Box{3 + (k % 2) * 48, 3 + (k / 2) * 48, 46, 46}, scale);
    return canvas;
}

Photo packageInfoPicture(const std::vector<Photo>& pictures, int scale) {
    Photo canvas(100 * scale, 80 * scale);
    fillVertical(canvas, kBoardTop, kBoardBottom);
    fill(canvas, Box{5, 9, 62, 62}, scale, kFrame);
    paste(canvas, pick(pictures, 0), Box{8, 12, 56, 56}, scale);
    // Each tile sits 2 units inside its frame: for k = 1 the frame spans 43 to 69 downwards and
    // the picture 45 to 67.
    for (int k = 0; k < 2; ++k) {
        fill(canvas, Box{70, 12 + k * 31, 26, 26}, scale, kFrame);
        paste(canvas, pick(pictures, std::size_t(k) + 1), Box{72, 14 + k * 31, 22, 22}, scale);
    }
    return canvas;
}

}  // namespace pack

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace driver {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// An RGBA picture drawn in code, rows top first.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    // Fills the rectangle whose top-left corner is (x, y); clipped to the canvas.
    void fill(int x, int y, int w, int h, Rgba c);
    Rgba at(int x, int y) const;
};

// Colours of the demo pictures, shared with the tests that probe screenshots.
namespace demo_colors {
constexpr Rgba kBackground{40, 90, 160, 255};
constexpr Rgba kSquare{220, 40, 40, 255};
constexpr Rgba kBar{40, 200, 80, 255};
constexpr Rgba kButton{240, 200, 40, 255};
constexpr Rgba kButtonHeld{240, 120, 20, 255};
constexpr Rgba kButtonOff{128, 128, 128, 255};
constexpr Rgba kDim{64, 64, 64, 64};
constexpr Rgba kGlyph{255, 255, 255, 255};
// Quadrants of the flag, upright: top left, top right, bottom left, bottom right.
constexpr Rgba kFlagTL{0, 200, 200, 255};
constexpr Rgba kFlagTR{200, 0, 200, 255};
constexpr Rgba kFlagBL{230, 230, 0, 255};
constexpr Rgba kFlagBR{10, 10, 10, 255};
}  // namespace demo_colors

// Sizes in design units; the pictures are drawn at scale times these.
namespace demo_sizes {
constexpr int kSquare = 60;
constexpr int kBarW = 80, kBarH = 40;
constexpr int kButtonW = 100, kButtonH = 50;
constexpr int kDigitW = 10, kDigitH = 20;
constexpr int kFlagW = 40, kFlagH = 20;
}  // namespace demo_sizes

// One frame of the demo atlas: its name and upright rectangle in atlas pixels. A rotated
// frame is stored turned a quarter turn clockwise, covering h x w pixels from (x, y).
struct AtlasFrame {
    std::string name;
    int x, y, w, h;
    bool rotated = false;
};

// The demo atlas picture at the given scale (1 or 2) and its frames.
Canvas drawDemoAtlas(int scale, std::vector<AtlasFrame>& frames);
// The property-list text describing the frames of an atlas picture.
std::string atlasPlist(const std::vector<AtlasFrame>& frames, const std::string& textureFile,
                       int width, int height);
// The digit cells ".", "/", "0".."9" side by side, each kDigitW x kDigitH at the scale,
// drawn as seven-segment glyphs.
Canvas drawDigitAtlas(int scale);
// Which of the seven segments (a top, b top right, c bottom right, d bottom, e bottom left,
// f top left, g middle) a digit lights.
bool digitSegmentLit(char digit, char segment);
// The centre of a segment inside a digit cell, in cell units (0..kDigitW, 0..kDigitH, top
// left origin), for drawing and for probing screenshots.
void segmentCentre(char segment, float& x, float& y);
// A short click as a 16-bit mono WAV file.
std::vector<std::uint8_t> clickWav();

}  // namespace driver

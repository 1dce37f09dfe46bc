#pragma once

#include "Raster.h"

#include <functional>
#include <string>
#include <vector>

namespace assets {

// One atlas frame: its file-style name ("Ok1.png"), its size in design units and the vector
// code that draws it into a canvas of that size (user space in design units, y down).
struct FrameSpec {
    std::string name;
    int width;
    int height;
    std::function<void(cairo_t* cr, double w, double h)> draw;
};

// Every frame the scenes look up: the buttons (three states each) and the single frames.
std::vector<FrameSpec> atlasFrames();
void addButtonFrames(std::vector<FrameSpec>& frames);
void addPanelFrames(std::vector<FrameSpec>& frames);

struct PackedFrame {
    std::string name;
    int x, y, width, height;  // texture pixels, origin top left
};

struct Atlas {
    Pixels texture;  // RGBA, power-of-two sides
    std::vector<PackedFrame> frames;
};

// Draws every frame at the scale and packs them on shelves, 2 pixels apart.
Atlas buildAtlas(int scale);
// The XML property list describing the atlas, texture "main.png".
std::string atlasPlist(const Atlas& atlas);

}  // namespace assets

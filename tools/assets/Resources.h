#pragma once

#include "MaskShape.h"
#include "Output.h"
#include "Raster.h"

#include <string>
#include <vector>

namespace assets {

// Each writer draws its resources at both scales and hands the files to the output.
void writeAtlas(Output& out);
void writeBackgrounds(Output& out);
void writeDigits(Output& out);
void writeMasks(Output& out);
void writeBuiltinPackage(Output& out);
void writeSounds(Output& out);
void writeCatalogues(Output& out);

// Pictures shared with the contact sheet.
constexpr int kBuiltinPictures = 24;
Pixels builtinPicture(int number, int scale);  // number 1 .. 24, 300 x 300 design units
// The same, drawn once per process: the thumbnail and the contact sheet reuse it.
const Pixels& cachedPicture(int number, int scale);
// Draws all pictures of the scale at once, on several threads, into that cache.
void preparePictures(int scale);
Pixels background(const std::string& name, int scale);  // "main", "choose", "play", "splash"
Pixels digitStrip(int cellWidth, int cellHeight, int scale);
Pixels packageThumb(int scale);
Pixels packageInfo(int scale);
Pixels gameIcon(int index, int scale);

struct Atlas;
// Mock-ups of the main scenes from these resources, one 320 x 480 picture each.
std::vector<Pixels> mockScreens(const Atlas& atlas, int scale);

// Writes the contact sheet of every picture at the scale; false when it cannot be written.
bool writeContactSheet(const std::string& path, int scale);
// Writes every built-in and downloadable picture at the size the level settings show it.
bool writePictureSheet(const std::string& path, int scale);

}  // namespace assets

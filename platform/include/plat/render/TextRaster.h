#pragma once

#include <cstddef>
#include <string>

#include "plat/media/Image.h"

namespace plat {

// Path of the font file fontconfig picks for `family` ("Arial" gives Liberation Sans), falling
// back to DejaVu Sans; empty when neither is installed. Also accepts a path to a font file,
// which is returned unchanged when it exists.
std::string resolveFontFile(const std::string& family);

// Rasterises one line of UTF-8 text in white with the glyph coverage in alpha into `out`
// (RGBA); the image is the line box: the text's advance wide and the font's line height high.
// fontSize is in pixels. Fonts stay open, cached by (file, size). Empty text succeeds with a
// 0-wide image of line height and no pixels. False (and `out` empty) when no font can be
// opened or rendering fails.
[[nodiscard]] bool renderText(const std::string& fontName, float fontSize, const std::string& text,
                              Image& out);

// Closes the cached fonts (call before shutting SDL_ttf down; fonts reopen on next use).
void releaseTextFonts();
// How many (file, size) fonts are open in the cache.
std::size_t openTextFontCount();

}  // namespace plat

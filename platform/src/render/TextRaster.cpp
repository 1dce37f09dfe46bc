/*
 * Draws a string into a white RGBA image, which a tint can then colour exactly. renderText gets
 * its font through fontFor, which turns a family name or path into a file with resolveFontFile,
 * starts SDL_ttf on first need and opens the font. Matched files and open fonts are cached;
 * releaseTextFonts closes only the fonts, and the next renderText opens what it needs again.
 */
#include "plat/render/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "FontMatch.h"
#include "plat/system/FileUtils.h"

namespace plat {
namespace {

// Everything the text raster keeps open, released at process exit so leak checkers see a
// clean end.
struct TextState {
    // Family name to file, including an empty path where nothing matched, so that a lookup is not
    // repeated.
    std::map<std::string, std::string> resolved;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    bool ttfStarted = false;

    void closeFonts() {
        // Fonts belong to SDL_ttf's library; once someone has shut that down they are gone.
        if (TTF_WasInit() > 0) {
            for (auto& entry : fonts) TTF_CloseFont(entry.second);
        }
        fonts.clear();
    }
    // Closing a font needs the library, so the fonts go first; TTF_Quit is called only to match a
    // TTF_Init made here.
    ~TextState() {
        closeFonts();
        if (ttfStarted && TTF_WasInit() > 0) TTF_Quit();
    }
};

TextState& state() {
    static TextState s;
    return s;
}

TTF_Font* fontFor(const std::string& fontName, float fontSize) {
    const std::string file = resolveFontFile(fontName);
    if (file.empty() || !std::isfinite(fontSize)) return nullptr;
    // The upper limit is applied before rounding, which keeps a huge size within int: 12.4 gives
    // 12, 0.3 gives 1 and 5000 gives 4096.
    const int size = std::max(1, static_cast<int>(std::lround(std::min(fontSize, 4096.0f))));
    auto key = std::make_pair(file, size);
    auto& fonts = state().fonts;
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) return nullptr;
        state().ttfStarted = true;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font) fonts.emplace(key, font);
    return font;
}

}  // namespace

std::string resolveFontFile(const std::string& family) {
    if (family.empty()) return matchFontFamily("DejaVu Sans");
    // A name with a slash is a path and gets no substitute font: a missing file makes renderText
    // return false.
    if (family.find('/') != std::string::npos) {
        return FileUtils::isFileExist(family) ? family : std::string();
    }
    auto& cache = state().resolved;
    auto it = cache.find(family);
    if (it != cache.end()) return it->second;
    std::string path = matchFontFamily(family);
    if (path.empty()) path = matchFontFamily("DejaVu Sans");
    cache.emplace(family, path);
    return path;
}

bool renderText(const std::string& fontName, float fontSize, const std::string& text, Image& out) {
    out.clear();
    TTF_Font* font = fontFor(fontName, fontSize);
    if (!font) return false;
    const int lineHeight = TTF_FontHeight(font);
    if (text.empty()) {
        // An empty label keeps its line height for layout but has nothing to draw.
        return out.initWithPixels({}, 0, lineHeight, true);
    }
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!surface) return false;
    bool ok = false;
    const int w = surface->w;
    const int h = surface->h;
    // A picture with a side over kMaxSide is refused: ok stays false and the surface is still
    // freed below.
    if (w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide) {
        PixelBuffer pixels(static_cast<std::size_t>(w) * h * 4);
        // One pass from the surface's packed format into RGBA bytes.
        ok = SDL_LockSurface(surface) == 0;
        if (ok) {
            ok = SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch,
                                   SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) == 0;
            SDL_UnlockSurface(surface);
        }
        if (ok) ok = out.initWithPixels(std::move(pixels), w, h, true);
    }
    SDL_FreeSurface(surface);
    return ok;
}

void releaseTextFonts() { state().closeFonts(); }

std::size_t openTextFontCount() { return state().fonts.size(); }

}  // namespace plat

#pragma once

// The quads a drawn scene hands SDL, read back from its graph, so a benchmark can draw the very
// same frame with raw SDL calls as its reference. Covers what the play scenes are made of
// (sprites, digit labels and colour layers on unskewed, unturned parents); a caller checks the raw
// frame against the game's own before timing it. Header only.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "plat/graph/AtlasLabel.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Node.h"
#include "plat/graph/Sprite.h"
#include "plat/media/Image.h"
#include "plat/render/Texture.h"
#include "shell/Enviroment.h"

namespace benchkit {

// One copy: what the renderer hands SDL for a quad; without a texture, a fill of colour.
struct Quad {
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_FRect target;
    double angle;
    SDL_Color colour;
};

// A quad of node space (y up) to whole pixels (y down) on a surface `height` pixels high.
inline SDL_FRect PixelsOf(const plat::Node& node, const plat::Rect& quad, int height) {
    const plat::Point a = node.convertToWorldSpace(quad.origin);
    const plat::Point b = node.convertToWorldSpace(plat::Point(quad.maxX(), quad.maxY()));
    const float left = std::round(std::min(a.x, b.x)), right = std::round(std::max(a.x, b.x));
    const float top = std::round(float(height) - std::max(a.y, b.y));
    const float bottom = std::round(float(height) - std::min(a.y, b.y));
    return SDL_FRect{left, top, right - left, bottom - top};
}

inline void AddSprite(const plat::Sprite& sprite, int height, std::vector<Quad>& out) {
    plat::Texture* texture = sprite.getTexture();
    if (!texture || !texture->deviceTexture()) return;
    const plat::Rect& rect = sprite.getTextureRect();
    const plat::Size size = sprite.getContentSize();
    SDL_FRect target = PixelsOf(sprite, plat::Rect(0, 0, size.width, size.height), height);
    SDL_Rect source{int(rect.origin.x), int(rect.origin.y), int(rect.size.width),
                    int(rect.size.height)};
    double angle = -sprite.getRotation();
    if (sprite.isTextureRectRotated()) {
        // Stored a quarter turn clockwise: copied in its own shape and turned back.
        std::swap(source.w, source.h);
        const float cx = target.x + target.w / 2, cy = target.y + target.h / 2;
        target = SDL_FRect{cx - target.h / 2, cy - target.w / 2, target.h, target.w};
        angle -= 90;
    }
    out.push_back({texture->deviceTexture(), source, target, angle, SDL_Color{}});
}

// A colour layer drawn at opacity (0..1, its ancestors' included).
inline void AddFill(const plat::ColorLayer& layer, float opacity, int height,
                    std::vector<Quad>& out) {
    const auto alpha = static_cast<Uint8>(std::lround(opacity * 255));
    if (alpha == 0) return;
    const plat::Size size = layer.getContentSize();
    const plat::Color3B& c = layer.getColor();
    out.push_back({nullptr, SDL_Rect{},
                   PixelsOf(layer, plat::Rect(0, 0, size.width, size.height), height), 0,
                   SDL_Color{c.r, c.g, c.b, alpha}});
}

inline void AddLabel(const plat::AtlasLabel& label, int cellWidth, int cellHeight, int first,
                     int height, std::vector<Quad>& out) {
    plat::Texture* texture = label.getTexture();
    const int columns = texture->pixelsWide() / cellWidth;
    const int cells = columns * (texture->pixelsHigh() / cellHeight);
    const std::string& text = label.getString();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cell = int(static_cast<unsigned char>(text[i])) - first;
        if (cell < 0 || cell >= cells) continue;
        const SDL_Rect source{cell % columns * cellWidth, cell / columns * cellHeight, cellWidth,
                              cellHeight};
        const plat::Rect quad(float(i) * float(cellWidth), 0, float(cellWidth), float(cellHeight));
        out.push_back(
            {texture->deviceTexture(), source, PixelsOf(label, quad, height), 0, SDL_Color{}});
    }
}

// The scene's quads in the order the graph draws them: children below z 0, the node, the rest.
// parentOpacity (0..1) is what the node's ancestors multiply its own opacity by.
inline void Collect(const plat::Node& node, int height, std::vector<Quad>& out,
                    float parentOpacity = 1) {
    if (!node.isVisible()) return;
    const float opacity = parentOpacity * float(node.getOpacity()) / 255;
    std::vector<const plat::Node*> children(node.getChildren().begin(), node.getChildren().end());
    std::stable_sort(
        children.begin(), children.end(),
        [](const plat::Node* a, const plat::Node* b) { return a->getZOrder() < b->getZOrder(); });
    auto child = children.begin();
    for (; child != children.end() && (*child)->getZOrder() < 0; ++child)
        Collect(**child, height, out, opacity);
    if (const auto* label = dynamic_cast<const plat::AtlasLabel*>(&node)) {
        AddLabel(*label, ScaleByEnv(10), ScaleByEnv(20), '.', height, out);
    } else if (const auto* sprite = dynamic_cast<const plat::Sprite*>(&node)) {
        AddSprite(*sprite, height, out);
    } else if (const auto* layer = dynamic_cast<const plat::ColorLayer*>(&node)) {
        AddFill(*layer, opacity, height, out);
    }
    for (; child != children.end(); ++child) Collect(**child, height, out, opacity);
}

// The quads that copy a texture, as the renderer counts them (fills are not copies).
inline std::size_t CopiesOf(const std::vector<Quad>& quads) {
    return std::size_t(std::count_if(quads.begin(), quads.end(),
                                     [](const Quad& q) { return q.texture != nullptr; }));
}

// One frame of the quads on a width x height surface, cleared black as the game clears it.
inline void DrawRaw(SDL_Renderer* renderer, const std::vector<Quad>& quads, int width, int height) {
    const SDL_Rect clip{0, 0, width, height};
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderSetClipRect(renderer, &clip);
    for (const Quad& q : quads) {
        if (!q.texture) {
            SDL_SetRenderDrawColor(renderer, q.colour.r, q.colour.g, q.colour.b, q.colour.a);
            SDL_RenderFillRectF(renderer, &q.target);
            continue;
        }
        SDL_RenderCopyExF(renderer, q.texture, &q.source, &q.target, q.angle, nullptr,
                          SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
}

// Pixels whose colour differs between the two frames.
inline std::size_t Differences(const plat::Image& a, const plat::Image& b) {
    if (a.getDataLen() != b.getDataLen()) return a.getDataLen() + b.getDataLen();
    std::size_t count = 0;
    for (std::size_t i = 0; i + 4 <= a.getDataLen(); i += 4) {
        count += std::memcmp(a.getData() + i, b.getData() + i, 3) != 0;
    }
    return count;
}

}  // namespace benchkit

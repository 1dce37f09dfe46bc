/*
 * Compares draw commands and carries them out through SDL. sameCall looks only at the fields that
 * matter for a command's kind, and operator== falls back on it when stamps don't already prove two
 * commands equal; commonLength relies on that to find where two frames part. runCommand sets the
 * texture or renderer state a command needs just before drawing it.
 */
#include "render/DrawCommand.h"

namespace plat {

namespace {

bool same(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool same(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool same(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
           same(a.color, b.color);
}

// The triangles 0, 1, 2 and 2, 1, 3 share the edge between corners 1 and 2, so corners 0 and 3
// must lie opposite each other.
constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

}  // namespace

std::uint64_t newStamp() {
    static std::uint64_t last = 0;
    // The first stamp is 1, because operator== takes 0 as no stamp.
    return ++last;
}

bool sameCall(const DrawCommand& a, const DrawCommand& b) {
    // A clip has no use for texture or colour, so these are ignored. Two commands that lift the
    // clip are equal whatever their rectangles hold.
    if (a.kind == DrawCommand::Kind::Clip || b.kind == DrawCommand::Kind::Clip)
        return a.kind == b.kind && a.clipped == b.clipped && (!a.clipped || same(a.clip, b.clip));
    if (a.kind != b.kind || a.texture != b.texture || a.serial != b.serial || a.blend != b.blend ||
        !same(a.colour, b.colour))
        return false;
    // Both kinds are the same from here on, and fields the kind does not use are left out, so
    // leftovers in them cannot make equal calls differ.
    switch (a.kind) {
        case DrawCommand::Kind::Copy:
            return same(a.source, b.source) && same(a.target, b.target) && a.angle == b.angle &&
                   a.flip == b.flip;
        case DrawCommand::Kind::Fill:
            return same(a.target, b.target);
        case DrawCommand::Kind::Geometry:
            for (int i = 0; i < 4; ++i)
                if (!same(a.vertices[i], b.vertices[i])) return false;
            return true;
        case DrawCommand::Kind::Clip:
            break;
    }
    return false;
}

void runCommand(SDL_Renderer* renderer, const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Copy:
            // Blend mode and modulation stay on the texture after a draw, so each copy sets them
            // again rather than inherit those of the last command that used the texture.
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetTextureAlphaMod(c.texture, c.colour.a);
            SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
            SDL_RenderCopyExF(renderer, c.texture, &c.source, &c.target, c.angle, nullptr, c.flip);
            return;
        case DrawCommand::Kind::Fill:
            SDL_SetRenderDrawColor(renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderFillRectF(renderer, &c.target);
            return;
        case DrawCommand::Kind::Geometry:
            if (c.texture) {
                // Vertex colours carry tint and opacity; the texture's own modulation stays
                // neutral so they are not applied twice.
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureAlphaMod(c.texture, 255);
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            }
            SDL_RenderGeometry(renderer, c.texture, c.vertices, 4, kQuadIndices, 6);
            return;
        case DrawCommand::Kind::Clip:
            SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr);
            return;
    }
}

}  // namespace plat

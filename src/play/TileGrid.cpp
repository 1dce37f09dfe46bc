#include "play/TileGrid.h"

#include "pictures/Image.h"
#include "plat/graph/Sprite.h"
#include "play/TileLook.h"

std::vector<plat::Sprite*> CutTileGrid(CImage& picture, const std::string& name,
                                       plat::Sprite* frame, int zOrder, int width, int height,
                                       int rows, int columns, GridRows numbering) {
    std::vector<plat::Sprite*> tiles;
    // No cells at all keeps a zero grid from dividing the picture by zero.
    if (!frame || rows < 1 || columns < 1 || !picture.Load(name.c_str())) return tiles;
    const int w = width / columns, h = height / rows;
    // Into the pixels before they become the texture.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) TileLook::Bevel(picture, c * w, r * h, w, h);
    }
    if (!picture.GetTexture()) return tiles;
    const plat::Size frameSize = frame->getContentSize();
    const float left = (frameSize.width - float(width)) / 2;
    const float bottom = (frameSize.height - float(height)) / 2;
    tiles.reserve(std::size_t(rows) * std::size_t(columns));
    for (int r = 0; r < rows; ++r) {
        // Picture rows count from the top, frame points grow upwards.
        const int fromBottom = numbering == GridRows::FromBottom ? r : rows - 1 - r;
        for (int c = 0; c < columns; ++c) {
            const plat::Rect part(float(c * w), float((rows - 1 - fromBottom) * h), float(w),
                                  float(h));
            // The texture exists, so every tile gets its sprite.
            plat::Sprite* sprite = picture.CreateSprite(part);
            sprite->setPosition((float(c) + 0.5f) * float(w) + left,
                                (float(fromBottom) + 0.5f) * float(h) + bottom);
            frame->addChild(sprite, zOrder);
            tiles.push_back(sprite);
        }
    }
    return tiles;
}

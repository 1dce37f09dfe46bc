/*
 * Draws text from a picture that is a grid of equal cells, one per character code counted on from
 * startChar. The texture and cell size are set first; setString then sizes the node to one cell
 * per byte of text. draw() looks up the cell of each byte and places the cells from left to right.
 */
#include "plat/graph/AtlasLabel.h"

#include "plat/render/Renderer.h"
#include "plat/render/Texture.h"
#include "plat/render/TextureCache.h"

namespace plat {

AtlasLabel* AtlasLabel::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startChar) {
    auto* label = new AtlasLabel();
    if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) {
        // Not autoreleased yet, so the reference from new is given up here.
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool AtlasLabel::initWithString(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, int startChar) {
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    Texture* texture = TextureCache::instance().addImage(charMapFile);
    if (!texture) return false;
    texture_.reset(texture);
    drawingChanged();
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    text_.clear();
    setString(text);
    // setString returns early for an empty text, as text_ was just cleared, so the size is set
    // here too.
    setContentSize(Size(float(text.size()) * float(itemWidth), float(itemHeight)));
    return true;
}

void AtlasLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    drawingChanged();
    setContentSize(Size(float(text_.size()) * float(itemWidth_), float(itemHeight_)));
}

void AtlasLabel::setColor(const Color3B& colour) {
    if (colour_ == colour) return;
    colour_ = colour;
    drawingChanged();
}

void AtlasLabel::draw(Renderer& renderer) {
    if (!texture_) return;
    const int columns = texture_->pixelsWide() / itemWidth_;
    const int rows = texture_->pixelsHigh() / itemHeight_;
    const int cells = columns * rows;
    const float w = float(itemWidth_), h = float(itemHeight_);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const int cell = int(static_cast<unsigned char>(text_[i])) - startChar_;
        if (cell < 0 || cell >= cells) continue;  // outside the map: an empty cell
        // Cells are counted along the rows: with startChar 48 and 10 columns, 'A' (65) is cell 17,
        // at column 7 of row 1, both counted from 0.
        const Rect source(float(cell % columns) * w, float(cell / columns) * h, w, h);
        renderer.drawTexture(*texture_, source, false, Rect(float(i) * w, 0, w, h), drawTransform(),
                             drawOpacity(), colour_);
    }
}

}  // namespace plat

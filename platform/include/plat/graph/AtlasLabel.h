#pragma once

#include <string>

#include "plat/core/Color.h"
#include "plat/graph/Node.h"

namespace plat {

class Texture;

// Draws a string with fixed-size cells cut from one character-map picture. The map
// holds cells of itemWidth x itemHeight pixels, left to right then top to bottom;
// character c uses cell c - startChar. A character outside the map leaves its cell
// empty. Content size: string length x itemWidth by itemHeight; anchor (0, 0).
class AtlasLabel : public Node {
public:
    // Autoreleased; null when the character map cannot be loaded or a cell size is
    // not positive.
    static AtlasLabel* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startChar);
    // For subclasses: sets everything up; false as for create.
    [[nodiscard]] bool initWithString(const std::string& text, const std::string& charMapFile,
                                      int itemWidth, int itemHeight, int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture* getTexture() const { return texture_.get(); }
    void setColor(const Color3B& colour);

    void draw(Renderer& renderer) override;

protected:
    AtlasLabel() = default;

private:
    RefPtr<Texture> texture_;
    std::string text_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
    Color3B colour_;
};

}  // namespace plat

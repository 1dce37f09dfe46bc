#pragma once

#include <cstdint>

#include "plat/core/Color.h"
#include "plat/graph/Node.h"

namespace plat {

// A filled rectangle of its content size. Position is its bottom left corner (anchor
// (0, 0)); its node opacity starts at the colour's alpha.
class ColorLayer : public Node {
public:
    // Autoreleased; width x height in points.
    static ColorLayer* create(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                              float width, float height);
    void setColor(const Color3B& colour);
    const Color3B& getColor() const { return colour_; }
    // A dimmer of the whole output: the colour fills every pixel, the bars beside the design
    // area included, whatever the layer's own size and place.
    void setCoversSurface(bool covers);
    bool coversSurface() const { return coversSurface_; }

    void draw(Renderer& renderer) override;

protected:
    ColorLayer() = default;

private:
    Color3B colour_;
    bool coversSurface_ = false;
};

}  // namespace plat

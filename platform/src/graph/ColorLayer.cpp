/*
 * Fills a rectangle with one colour, its alpha kept as the node's opacity. The rectangle is the
 * content size under the node's transform, or the renderer's whole surface area when the layer
 * covers the surface.
 */
#include "plat/graph/ColorLayer.h"

#include "plat/render/Renderer.h"

namespace plat {

ColorLayer* ColorLayer::create(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                               float width, float height) {
    auto* layer = new ColorLayer();
    layer->colour_ = Color3B(r, g, b);
    layer->setOpacity(a);
    layer->setContentSize(Size(width, height));
    layer->autorelease();
    return layer;
}

void ColorLayer::setColor(const Color3B& colour) {
    if (colour_ == colour) return;
    colour_ = colour;
    drawingChanged();
}

void ColorLayer::setCoversSurface(bool covers) {
    if (coversSurface_ == covers) return;
    coversSurface_ = covers;
    drawingChanged();
}

void ColorLayer::draw(Renderer& renderer) {
    const Color4B colour(colour_.r, colour_.g, colour_.b, 255);
    if (coversSurface_) {
        // The identity transform leaves the node's own position and scale out. Drawing on the bars
        // is turned off again for whatever is drawn next.
        renderer.drawOnBars(true);
        renderer.fillQuad(renderer.surfaceArea(), AffineTransform::identity(), colour,
                          drawOpacity());
        renderer.drawOnBars(false);
        return;
    }
    const Size& size = getContentSize();
    renderer.fillQuad(Rect(0, 0, size.width, size.height), drawTransform(), colour, drawOpacity());
}

}  // namespace plat

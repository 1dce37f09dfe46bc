#include "plat/graph/ColorLayer.h"

#include "plat/render/RenderDevice.h"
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
    RenderDevice::markChanged();
}

void ColorLayer::draw(Renderer& renderer) {
    const Size& size = getContentSize();
    renderer.fillQuad(Rect(0, 0, size.width, size.height), drawTransform(),
                      Color4B(colour_.r, colour_.g, colour_.b, 255), drawOpacity());
}

}  // namespace plat

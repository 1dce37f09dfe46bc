/*
 * Turns a string into a texture of its own and draws that as a node. New text goes through
 * render(), which rasterises it, fills the texture and sets the content size from the image.
 * Colour is applied only at draw time, so changing it needs no new raster. render() also notes the
 * device generation, which draw() uses to rebuild a lost texture.
 */
#include "plat/graph/TextLabel.h"

#include "plat/media/Image.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Renderer.h"
#include "plat/render/TextRaster.h"
#include "plat/render/Texture.h"

namespace plat {

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* label = new TextLabel();
    if (!label->initWithString(text, fontName, fontSize)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

TextLabel::TextLabel() { setAnchorPoint(Point(0.5f, 0.5f)); }

bool TextLabel::initWithString(const std::string& text, const std::string& fontName,
                               float fontSize) {
    if (fontSize <= 0) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    drawingChanged();
    return render();
}

void TextLabel::setString(const std::string& text) {
    // Equal text is skipped only if it already has a texture or needs none, so setting the same
    // text again after a failed render tries once more.
    if (text == text_ && (texture_ || text.empty())) return;
    text_ = text;
    drawingChanged();
    // A text that cannot be rendered leaves an empty label of no size; nothing to report to.
    (void)render();
}

void TextLabel::setColor(const Color3B& colour) {
    if (colour_ == colour) return;
    colour_ = colour;
    drawingChanged();
}

bool TextLabel::render() {
    // Noted before any return, so draw() rebuilds a lost texture at most once per device
    // generation and not on every draw.
    renderedGeneration_ = RenderDevice::generation();
    // Empty text counts as success: create() then gives a usable label of zero size, without a
    // texture, that setString() can fill later.
    if (text_.empty()) {
        texture_ = nullptr;
        setContentSize(Size(0, 0));
        return true;
    }
    Image image;
    if (!renderText(fontName_, fontSize_, text_, image) || image.getWidth() <= 0) {
        texture_ = nullptr;
        setContentSize(Size(0, 0));
        return false;
    }
    // The texture object is created once and refilled on later changes; after a failure or an
    // empty text it is gone and a new one is made here.
    if (!texture_) texture_.reset(Texture::create());
    if (!texture_->initWithImage(image)) {
        texture_ = nullptr;
        setContentSize(Size(0, 0));
        return false;
    }
    setContentSize(Size(float(image.getWidth()), float(image.getHeight())));
    return true;
}

void TextLabel::draw(Renderer& renderer) {
    // Our texture holds raw pixels, so after device loss the text is drawn again.
    if (texture_ && !texture_->deviceTexture() && renderedGeneration_ != RenderDevice::generation())
        (void)render();  // on failure the label stays empty until the next change
    if (!texture_) return;
    const Size& size = getContentSize();
    renderer.drawTexture(
        *texture_, Rect(0, 0, float(texture_->pixelsWide()), float(texture_->pixelsHigh())), false,
        Rect(0, 0, size.width, size.height), drawTransform(), drawOpacity(), colour_);
}

}  // namespace plat

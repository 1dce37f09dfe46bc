#pragma once

#include <string>

#include "plat/core/Color.h"
#include "plat/graph/Node.h"

namespace plat {

class Texture;

// One line of text in a system font (a family such as "Arial", resolved through
// fontconfig), rendered to its own texture. Content size is the rendered line box in
// points; the anchor starts at the centre. Empty text draws nothing and has a zero
// width. After device loss the text is rendered again on the next draw.
class TextLabel : public Node {
public:
    // Autoreleased; fontSize in points. Null only when the font cannot be used at all.
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize);
    // For subclasses; false as for create.
    [[nodiscard]] bool initWithString(const std::string& text, const std::string& fontName,
                                      float fontSize);

    // Renders text again (unchanged text does nothing).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    void setColor(const Color3B& colour);
    const Color3B& getColor() const { return colour_; }

    void draw(Renderer& renderer) override;

protected:
    TextLabel();

private:
    bool render();

    RefPtr<Texture> texture_;
    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
    Color3B colour_;
    unsigned renderedGeneration_ = 0;
};

}  // namespace plat

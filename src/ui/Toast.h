#pragma once

#include <string>

#include "plat/graph/Node.h"

namespace plat {
class ColorLayer;
class TextLabel;
}  // namespace plat

// A short line of white text on a dark strip, centred on the node's position: what the game
// says to the player about something just done, inside the frame rather than across it.
class CToast : public plat::Node {
public:
    // Autoreleased; null when the font cannot be used.
    static CToast* create(const std::string& text);

    // How long a toast stays before it fades out.
    static constexpr float kHoldSeconds = 2.5f;

    // Shows text instead, the strip fitted to it.
    void SetText(const std::string& text);
    // Shows the toast fully, then fades it out after kHoldSeconds; a new call starts again.
    void ShowForAWhile();
    const std::string& GetText() const;

private:
    CToast() = default;
    [[nodiscard]] bool Init(const std::string& text);
    void Fit();

    // Children of the toast.
    plat::ColorLayer* strip = nullptr;
    plat::TextLabel* label = nullptr;
};

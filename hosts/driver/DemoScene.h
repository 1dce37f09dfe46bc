#pragma once

#include <string>

#include "plat/graph/Scene.h"
#include "plat/input/KeyDispatcher.h"

namespace plat {
class AtlasLabel;
class MenuItemSprite;
}  // namespace plat

namespace driver {

// A screen that shows what the platform draws: an atlas sprite, a turned sprite, a text
// label, a digit label, a dimmed band and a menu whose button counts taps on the digit
// label and plays a click; the back key puts the count back. Positions are design units times scale
// (the view's design size is the game's times scale).
class DemoScene : public plat::Scene, public plat::KeyNotifier {
public:
    // The demo's pictures must already be in folder (see writeDemoArt). Autoreleased;
    // null when a picture cannot be loaded.
    static DemoScene* create(int scale, const std::string& folder);

    // The number on the digit label: 1908 plus the taps on the button.
    int counter() const { return counter_; }

    // Listens for keys while it is on screen.
    void onEnter() override;
    void onExit() override;
    bool onKeyDown(int key) override;

    // Design positions, shared with the tests that probe screenshots.
    static constexpr float kSquareX = 80, kSquareY = 380;
    static constexpr float kBarX = 230, kBarY = 380, kBarTurn = 45;
    static constexpr float kTextX = 160, kTextY = 300;
    static constexpr float kFlagX = 280, kFlagY = 300;      // stored turned in the atlas
    static constexpr float kDigitsX = 160, kDigitsY = 240;  // centre of the label
    static constexpr float kDimHeight = 120;                // band from y 0 up
    static constexpr float kButtonX = 220, kButtonY = 60;
    static constexpr float kOffButtonX = 90, kOffButtonY = 60;
    static constexpr int kFirstCounter = 1908;

private:
    DemoScene() = default;
    bool build(int scale, const std::string& folder);
    void onButton();

    int scale_ = 1;
    std::string clickSound_;
    int counter_ = kFirstCounter;
    plat::AtlasLabel* digits_ = nullptr;  // child of the scene
};

// Writes the demo's atlas picture and description and the digit map into folder
// (ending in "/"). False when a file cannot be written.
[[nodiscard]] bool writeDemoArt(int scale, const std::string& folder);

}  // namespace driver

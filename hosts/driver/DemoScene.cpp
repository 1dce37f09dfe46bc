/*
 * Writes the demo's files and builds the screen that shows them. writeDemoArt has to run first
 * with the same scale and folder, because build finds the atlas, digits and click by fixed names
 * and cuts the digit picture by scale. Afterwards counter_ is the only changing state here: a
 * button press raises it, the back key resets it, and both rewrite the digit label.
 */
#include "DemoScene.h"

#include <fstream>

#include "DemoArt.h"
#include "plat/graph/AtlasLabel.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/FrameCache.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/TextLabel.h"
#include "plat/input/Menu.h"
#include "plat/input/MenuItemSprite.h"
#include "plat/media/AudioPlayer.h"
#include "plat/media/Image.h"
#include "shell/DesignSize.h"

namespace driver {

namespace {

bool savePng(const Canvas& canvas, const std::string& path) {
    plat::Image image;
    // The size in bytes must be width x height x 4, which Canvas ensures. Nothing is saved when
    // the image refuses the pixels.
    return image.initWithImageData(canvas.pixels.data(), canvas.pixels.size(),
                                   plat::Image::kRawData, canvas.width, canvas.height) &&
           image.saveToPng(path);
}

}  // namespace

bool writeDemoArt(int scale, const std::string& folder) {
    std::vector<AtlasFrame> frames;
    Canvas atlas = drawDemoAtlas(scale, frames);
    if (!savePng(atlas, folder + "demo_atlas.png")) return false;
    if (!savePng(drawDigitAtlas(scale), folder + "demo_digits.png")) return false;
    std::ofstream plist(folder + "demo_atlas.plist", std::ios::binary | std::ios::trunc);
    plist << atlasPlist(frames, "demo_atlas.png", atlas.width, atlas.height);
    const std::vector<std::uint8_t> click = clickWav();
    std::ofstream sound(folder + "demo_click.wav", std::ios::binary | std::ios::trunc);
    sound.write(reinterpret_cast<const char*>(click.data()),
                static_cast<std::streamsize>(click.size()));
    // The streams are not tested earlier because a failed open or write stays recorded in them.
    // Flushing pushes out buffered bytes, so a full disk also shows up here, before anyone loads
    // the files.
    return plist.flush() && sound.flush();
}

// The reference from new is given up either at once, when build fails, or later through
// autorelease, so the caller never has to release the scene.
DemoScene* DemoScene::create(int scale, const std::string& folder) {
    auto* scene = new DemoScene();
    if (!scene->build(scale, folder)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool DemoScene::build(int scale, const std::string& folder) {
    using namespace demo_colors;
    using namespace demo_sizes;
    scale_ = scale;
    clickSound_ = folder + "demo_click.wav";
    plat::AudioPlayer::instance().preloadEffect(clickSound_);
    const float s = static_cast<float>(scale);
    // Turns design units into scene units: the square's (80, 380) becomes (160, 760) at scale 2.
    auto at = [s](float x, float y) { return plat::Point(x * s, y * s); };

    // Must come before the sprites below, which look their frames up by name.
    if (!plat::FrameCache::instance().addSpriteFramesWithFile(folder + "demo_atlas.plist")) {
        return false;
    }
    // The last argument sets the drawing order: the background at -10 lies lowest, the dim band at
    // 1 covers it, and the menu at 1000 stays undimmed on top.
    addChild(plat::ColorLayer::create(kBackground.r, kBackground.g, kBackground.b, 255,
                                      kDesignWidth * s, kDesignHeight * s),
             -10);

    plat::Sprite* square = plat::Sprite::createWithSpriteFrameName("demo_square.png");
    plat::Sprite* bar = plat::Sprite::createWithSpriteFrameName("demo_bar.png");
    if (!square || !bar) return false;
    square->setPosition(at(kSquareX, kSquareY));
    addChild(square);
    bar->setPosition(at(kBarX, kBarY));
    bar->setRotation(kBarTurn);
    addChild(bar);

    plat::Sprite* flag = plat::Sprite::createWithSpriteFrameName("demo_flag.png");
    if (!flag) return false;
    flag->setPosition(at(kFlagX, kFlagY));
    addChild(flag);

    // The one optional part: without a label the scene still builds, whereas a missing sprite or
    // digit label makes build fail.
    if (plat::TextLabel* text = plat::TextLabel::create("Tessarion", "Arial", 28 * s)) {
        text->setPosition(at(kTextX, kTextY));
        addChild(text);
    }

    // The cell size has to equal the one drawDigitAtlas uses at this scale, and '.' is the first
    // character in that picture.
    digits_ = plat::AtlasLabel::create(std::to_string(counter_), folder + "demo_digits.png",
                                       kDigitW * scale, kDigitH * scale, '.');
    // The key and button handlers use digits_ without a null test and rely on this check.
    if (!digits_) return false;
    digits_->setAnchorPoint(plat::Point(0.5f, 0.5f));
    digits_->setPosition(at(kDigitsX, kDigitsY));
    addChild(digits_);

    addChild(
        plat::ColorLayer::create(kDim.r, kDim.g, kDim.b, kDim.a, kDesignWidth * s, kDimHeight * s),
        1);

    auto frame = [](const char* name) { return plat::Sprite::createWithSpriteFrameName(name); };
    // The sprites are for the normal, held and disabled looks, in that order. The callback keeps a
    // bare this, which relies on the menu being a child of this scene.
    plat::MenuItemSprite* button = plat::MenuItemSprite::create(
        frame("demo_button1.png"), frame("demo_button2.png"), frame("demo_button3.png"),
        [this](plat::MenuItem*) { onButton(); });
    plat::MenuItemSprite* off = plat::MenuItemSprite::create(
        frame("demo_button1.png"), frame("demo_button2.png"), frame("demo_button3.png"),
        [this](plat::MenuItem*) { onButton(); });
    if (!button || !off) return false;
    button->setPosition(at(kButtonX, kButtonY));
    off->setPosition(at(kOffButtonX, kOffButtonY));
    // This item shares the callback but is disabled, so it shows the third picture and taps on it
    // do not count.
    off->setEnabled(false);
    addChild(plat::Menu::createWithItems({button, off}), 1000);
    return true;
}

void DemoScene::onEnter() {
    plat::Scene::onEnter();
    plat::KeyDispatcher::instance().Reg(this);
}

void DemoScene::onExit() {
    // Mirrors onEnter in reverse. The dispatcher was given a bare pointer to this scene, so each
    // Reg needs its Unreg.
    plat::KeyDispatcher::instance().Unreg(this);
    plat::Scene::onExit();
}

bool DemoScene::onKeyDown(int key) {
    // Other keys are reported as not consumed and leave the count alone.
    if (key != plat::kKeyBack) return false;
    counter_ = kFirstCounter;
    digits_->setString(std::to_string(counter_));
    return true;
}

void DemoScene::onButton() {
    plat::AudioPlayer::instance().playEffect(clickSound_, false);
    ++counter_;
    digits_->setString(std::to_string(counter_));
}

}  // namespace driver

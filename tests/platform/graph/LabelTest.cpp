/*
 * Draws labels and colour layers in a running scene and judges them by the pixels that come out.
 * Each test builds its nodes, adds them to the scene made in SetUp, calls frame() and probes
 * single points after it, so a change to a node needs another frame before it can be probed.
 * Points count upwards: a node anchored at its lower left corner covers what lies right of and
 * above its position.
 */
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "plat/graph/AtlasLabel.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Scene.h"
#include "plat/graph/TextLabel.h"

using namespace graphtest;
using plat::Point;

namespace {

// A character map of 4 x 3 cells of 10 x 20 pixels; cell i has red = 20 * (i + 1),
// so a probe tells which cell was drawn.
std::vector<unsigned char> charMap() {
    // 40 / 10 gives 4 columns and 60 / 20 gives 3 rows. The largest red, in cell 11, is 20 * 12 =
    // 240 and still fits a byte.
    const int w = 40, h = 60;
    std::vector<unsigned char> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cells count row by row from the first row of pixels: x = 25, y = 45 gives 2 * 4 + 2
            // = 10, so red 220.
            const int cell = (y / 20) * 4 + x / 10;
            unsigned char* p = &rgba[(std::size_t(y) * w + std::size_t(x)) * 4];
            p[0] = static_cast<unsigned char>(20 * (cell + 1));
            p[1] = 100;
            p[2] = 0;
            p[3] = 255;
        }
    return rgba;
}

}  // namespace

class LabelTest : public GraphTest {
protected:
    // Overriding SetUp replaces the fixture's own, which therefore has to be called by name.
    void SetUp() override {
        GraphTest::SetUp();
        scene_ = plat::Scene::create();
        plat::Director::instance().runWithScene(scene_);
    }
    plat::Scene* scene_ = nullptr;
};

TEST_F(LabelTest, DigitCellsComeFromTheCharacterMap) {
    const std::string map = writePng("digits.png", 40, 60, charMap());
    // Cells hold ".", "/", "0" .. "9" from character 46 on.
    plat::AtlasLabel* label = plat::AtlasLabel::create("", map, 10, 20, '.');
    ASSERT_NE(label, nullptr);
    // Without characters the label has no width but keeps the height of one cell.
    EXPECT_EQ(label->getContentSize(), plat::Size(0, 20));
    label->setString("0.9A/");  // "A" is past the last cell
    EXPECT_EQ(label->getString(), "0.9A/");
    // Five characters of 10 each. "A" is 65 - 46 = 19, beyond the last cell, 11: it draws nothing
    // but still takes its place in the width.
    EXPECT_EQ(label->getContentSize(), plat::Size(50, 20));
    label->setPosition(100, 100);
    scene_->addChild(label);
    frame();
    const struct {
        int column;
        Pixel colour;
    } cells[] = {
        {0, {60, 100, 0, 255}},   // "0": cell 2
        {1, {20, 100, 0, 255}},   // ".": cell 0
        {2, {240, 100, 0, 255}},  // "9": cell 11, bottom right of the map
        {3, {0, 0, 0, 255}},      // outside the map: empty
        {4, {40, 100, 0, 255}},   // "/": cell 1
    };
    // Character n covers x from 100 + 10n to 110 + 10n. The probes sit in the middle of that
    // column, at half height and one point above the lower edge; a cell has one colour throughout,
    // so both must show it.
    for (const auto& c : cells) {
        EXPECT_TRUE(near(at(100 + 10 * float(c.column) + 5, 110), c.colour)) << c.column;
        EXPECT_TRUE(near(at(100 + 10 * float(c.column) + 5, 101), c.colour)) << c.column;
    }
    EXPECT_TRUE(near(at(105, 121), {0, 0, 0, 255}));  // one cell high
}

TEST_F(LabelTest, CharactersBelowTheFirstOneLeaveEmptyCellsAndBadMapsFail) {
    const std::string map = writePng("digits.png", 40, 60, charMap());
    plat::AtlasLabel* label = plat::AtlasLabel::create(" 0", map, 10, 20, '.');
    ASSERT_NE(label, nullptr);
    // The box now runs from 90 to 110 both ways. The space, 32 and so below the first character
    // 46, leaves 90 to 100 empty and pushes the zero into 100 to 110.
    label->setAnchorPoint(Point(0.5f, 0.5f));
    label->setPosition(100, 100);  // content 20 x 20 centred here
    scene_->addChild(label);
    frame();
    EXPECT_TRUE(near(at(95, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(105, 100), {60, 100, 0, 255}));
    // A map file that is not there and a cell width of zero must each give null instead of a
    // label.
    EXPECT_EQ(plat::AtlasLabel::create("1", folder() + "none.png", 10, 20, '.'), nullptr);
    EXPECT_EQ(plat::AtlasLabel::create("1", map, 0, 20, '.'), nullptr);
}

TEST_F(LabelTest, TextLabelRendersCentredOnItsPosition) {
    plat::TextLabel* label = plat::TextLabel::create("Hello", "Arial", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
    const plat::Size size = label->getContentSize();
    // Glyph sizes depend on the font, so the box is held only within wide bounds.
    EXPECT_GT(size.width, 30);
    EXPECT_GT(size.height, 15);
    EXPECT_LT(size.height, 60);
    label->setPosition(160, 240);
    label->setColor(plat::Color3B(255, 255, 0));
    scene_->addChild(label);
    frame();
    // Some yellow ink inside the label's box and none outside it.
    int inked = 0;
    // Only strong ink counts: smoothed letter edges mix with the black behind them and may miss
    // the thresholds. Hence a minimum count instead of exact pixels.
    for (int y = int(240 - size.height / 2); y < int(240 + size.height / 2); ++y)
        for (int x = int(160 - size.width / 2); x < int(160 + size.width / 2); ++x) {
            const Pixel p = at(float(x), float(y));
            if (p.r > 128 && p.g > 128 && p.b < 64) ++inked;
        }
    EXPECT_GT(inked, 20);
    EXPECT_TRUE(near(at(160 - size.width / 2 - 3, 240), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(160 + size.width / 2 + 3, 240), {0, 0, 0, 255}));

    // The box must follow the string at once, with no frame drawn between setString and the
    // reading of the size.
    const float wide = size.width;
    label->setString("Hello, world");
    EXPECT_GT(label->getContentSize().width, wide);
    label->setString("");
    EXPECT_EQ(label->getContentSize().width, 0);
    // The emptied label must also stop showing its earlier text.
    frame();
    EXPECT_TRUE(near(at(160, 240), {0, 0, 0, 255}));
}

TEST_F(LabelTest, ColourLayersBlendWithTheirAlpha) {
    auto* below = plat::ColorLayer::create(0, 0, 255, 255, 320, 480);
    auto* over = plat::ColorLayer::create(255, 0, 0, 128, 100, 100);
    over->setPosition(50, 50);
    EXPECT_EQ(over->getOpacity(), 128);
    EXPECT_EQ(over->getAnchorPoint(), Point(0, 0));
    scene_->addChild(below);
    scene_->addChild(over);
    auto* turned = plat::ColorLayer::create(0, 255, 0, 255, 40, 40);
    turned->setAnchorPoint(Point(0.5f, 0.5f));
    turned->setPosition(250, 300);
    turned->setRotation(45);
    scene_->addChild(turned);
    frame();
    // Red is 255 * 128 / 255 = 128 and blue keeps 255 * 127 / 255 = 127; the tolerance of 2 leaves
    // room for rounding in the blend.
    EXPECT_TRUE(near(at(100, 100), {128, 0, 127, 255}, 2));
    // The red layer covers 50 to 150, so x = 160 and x = 49 show the blue alone.
    EXPECT_TRUE(near(at(160, 100), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(49, 100), {0, 0, 255, 255}));
    // A diamond: its centre and tips along the axes are green, the old corners are not.
    EXPECT_TRUE(near(at(250, 300), {0, 255, 0, 255}));
    // This probe is 26 above the centre: beyond the unturned half side of 20, but within the half
    // diagonal of 40 * 1.414 / 2 = 28.3. Only the turned square reaches it.
    EXPECT_TRUE(near(at(250, 326), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(272, 322), {0, 0, 255, 255}));
}

TEST_F(LabelTest, TextLabelAnchoredAtItsRightEdge) {
    plat::TextLabel* label = plat::TextLabel::create("(5-8) / 24", "Arial", 12);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(label->getFontSize(), 12);
    // The position now marks the right edge, so the text ends at x = 300 whatever its width.
    label->setAnchorPoint(Point(1, 0.5f));
    label->setPosition(300, 100);
    scene_->addChild(label);
    frame();
    const float w = label->getContentSize().width, h = label->getContentSize().height;
    // Counts bright points in the columns from x0 up to but not including x1, over the height of
    // the label's box.
    auto inkIn = [&](float x0, float x1) {
        int inked = 0;
        for (float y = 100 - h / 2; y < 100 + h / 2; ++y)
            for (float x = x0; x < x1; ++x)
                if (at(x, y).r > 128) ++inked;
        return inked;
    };
    EXPECT_GT(inkIn(300 - w, 300), 10);
    EXPECT_EQ(inkIn(301, 320), 0);
    // The band ends one point short of the box, so ink on the box's very edge is not counted as
    // stray.
    EXPECT_EQ(inkIn(300 - w - 20, 300 - w - 1), 0);
}

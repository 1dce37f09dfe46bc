#include "play/TileLook.h"

#include <gtest/gtest.h>

#include <vector>

#include "plat/media/Image.h"

namespace {

// Two 128 x 128 tiles side by side on an even grey: each gets its own light top and left
// edges (2 pixels at this size) and dark bottom and right ones; the inside keeps its colour.
TEST(TileLook, TheBevelLightsTheTopAndLeftAndDarkensTheBottomAndRightOfEachTile) {
    constexpr int kW = 256, kH = 128;
    std::vector<unsigned char> grey(std::size_t(kW) * kH * 4, 100);
    plat::Image picture;
    ASSERT_TRUE(picture.initWithImageData(grey.data(), grey.size(), plat::Image::kRawData, kW, kH));
    for (int left : {0, 128}) TileLook::Bevel(picture, left, 0, 128, kH);
    const auto red = [&](int x, int y) { return int(picture.getData()[(y * kW + x) * 4]); };
    const struct {
        int x, y;
        const char* what;
        int expected;  // -1 darker, 0 unchanged, 1 lighter
    } cases[] = {
        {64, 0, "top", 1},
        {64, 1, "top, second row", 1},
        {64, 2, "inside", 0},
        {0, 64, "left", 1},
        {127, 64, "right", -1},
        {126, 64, "right", -1},
        {125, 64, "inside", 0},
        {64, 127, "bottom", -1},
        {0, 127, "bottom left", -1},
        {128, 64, "next tile's left", 1},
        {255, 64, "next tile's right", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int value = red(c.x, c.y);
        EXPECT_EQ((value > 100) - (value < 100), c.expected) << value;
    }
}

}  // namespace

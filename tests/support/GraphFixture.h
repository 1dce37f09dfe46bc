#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "plat/core/Color.h"
#include "plat/graph/Director.h"
#include "plat/graph/View.h"
#include "plat/system/Runtime.h"

namespace graphtest {

// A rendered pixel, RGBA.
struct Pixel {
    int r, g, b, a;
};

::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 3);

// A platform (plat::Runtime) of each test's own, with an offscreen device and a view.
class GraphTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a new offscreen device and view of that surface and design size.
    void useSurface(int width, int height, int designWidth, int designHeight);
    // One frame of dt seconds, then the offscreen contents are read back.
    void frame(float dt = 0);
    // Pixel of the last frame, origin top left of the surface.
    Pixel pixel(int x, int y) const;
    // Pixel at a design point (origin bottom left) of the last frame.
    Pixel at(float x, float y) const;
    // A folder of its own for files the test makes; ends in "/".
    const std::string& folder();
    // Writes an RGBA picture as PNG into folder() and returns its absolute path.
    std::string writePng(const std::string& name, int width, int height,
                         const std::vector<unsigned char>& rgba);

    plat::View view_;
    std::vector<unsigned char> pixels_;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;

private:
    std::optional<plat::Runtime> runtime_;
    std::optional<TempDir> folder_;
};

// width x height RGBA pixels, each quarter in its own colour: top left red, top right
// green, bottom left blue, bottom right white.
std::vector<unsigned char> quadrants(int width, int height);

}  // namespace graphtest

/*
 * Runs the platform without a window and lets tests probe what it rendered. SetUp() starts the
 * runtime and makes an offscreen surface, frame() runs the director once and copies the pixels,
 * and pixel() and at() read that copy. Scene changes therefore show only after another frame(),
 * and a new useSurface() needs a frame() before the next probe.
 */
#include "GraphFixture.h"

#include <cstdlib>

#include "plat/media/Image.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/FileUtils.h"

namespace graphtest {

::testing::AssertionResult near(const Pixel& a, const Pixel& e, int tolerance) {
    // The limit is inclusive for each channel: at tolerance 3, 252 matches 255 and 251 does not.
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
        std::abs(a.b - e.b) <= tolerance && std::abs(a.a - e.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") expected (" << e.r
           << ", " << e.g << ", " << e.b << ", " << e.a << ")";
}

void GraphTest::SetUp() {
    // SDL reads the driver names when it starts, so they are set before the runtime exists; the 1
    // overrides values already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    runtime_.emplace();
    useSurface(320, 480, 320, 480);
}

void GraphTest::TearDown() {
    // The runtime goes first, so files in folder() still exist while it shuts down.
    runtime_.reset();
    folder_.reset();
}

void GraphTest::useSurface(int width, int height, int designWidth, int designHeight) {
    // A failed ASSERT leaves only this function; when SetUp() made the call, googletest then skips
    // the test body.
    ASSERT_TRUE(plat::RenderDevice::createOffscreen(width, height));
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    view_ = plat::View();
    view_.setFrameSize(float(width), float(height));
    view_.setDesignResolutionSize(float(designWidth), float(designHeight));
    plat::Director::instance().setView(&view_);
}

void GraphTest::frame(float dt) {
    plat::Director::instance().mainLoop(dt);
    plat::Image image;
    ASSERT_TRUE(plat::RenderDevice::readPixels(image));
    // pixel() computes offsets from this width and four bytes a pixel, so any other layout must
    // stop here.
    ASSERT_EQ(image.getWidth(), surfaceWidth_);
    ASSERT_EQ(image.bytesPerPixel(), 4);
    pixels_.assign(image.getData(), image.getData() + image.getDataLen());
}

Pixel GraphTest::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surfaceWidth_ || y >= surfaceHeight_ || pixels_.empty()) {
        // The failure is recorded here because the -1 channels alone could pass near() against
        // zeros.
        ADD_FAILURE() << "probe outside the surface: " << x << ", " << y;
        return {-1, -1, -1, -1};
    }
    // On a surface 320 wide, pixel (2, 1) starts at byte (1 * 320 + 2) * 4 = 1288.
    const unsigned char* p =
        &pixels_[(std::size_t(y) * std::size_t(surfaceWidth_) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Pixel GraphTest::at(float x, float y) const {
    const plat::Point p = view_.convertToView(plat::Point(x, y));
    return pixel(int(p.x), int(p.y));
}

const std::string& GraphTest::folder() {
    // Made on first use, so tests without files create no directory.
    if (!folder_) folder_.emplace();
    return folder_->path();
}

std::string GraphTest::writePng(const std::string& name, int width, int height,
                                const std::vector<unsigned char>& rgba) {
    plat::Image image;
    EXPECT_TRUE(
        image.initWithImageData(rgba.data(), rgba.size(), plat::Image::kRawData, width, height, 8));
    const std::string path = folder() + name;
    EXPECT_TRUE(image.saveToPng(path));
    return path;
}

std::vector<unsigned char> quadrants(int width, int height) {
    static const unsigned char colours[4][3] = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};  // TL, TR, BL, BR
    std::vector<unsigned char> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The lower half adds 2 and the right half adds 1. Odd sizes give the extra column or
            // row to the right or bottom: at width 5, columns 0 and 1 are left, 2 to 4 right.
            const unsigned char* c = colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
            unsigned char* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
    return rgba;
}

}  // namespace graphtest

// fontconfig keeps its configuration for the life of the process; the leak checker of
// the sanitizer build would report it at exit. Only that library is excused.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

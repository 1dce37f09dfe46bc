// tessarion-desktop in a real X server of the test's own: clicks and keys from xdotool, the
// window's pixels read back with xwd.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoArt.h"
#include "DemoLabelProbe.h"
#include "DemoScene.h"
#include "DesktopWindow.h"
#include "FileBytes.h"
#include "ImageFixtures.h"
#include "SizeOption.h"
#include "TempDir.h"
#include "VirtualDisplay.h"
#include "plat/media/Image.h"

namespace {

using driver::DemoScene;
namespace colors = driver::demo_colors;

constexpr int kTolerance = 4;

std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

bool near(Rgb got, Rgb want, int tolerance) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

// One thing a person would look at: the colour at a design point.
struct Look {
    std::string what;
    float x, y;
    Rgb want;
};

Look look(std::string what, float x, float y, driver::Rgba want) {
    return {std::move(what), x, y, Rgb{want.r, want.g, want.b}};
}

Look look(std::string what, demoprobe::DesignPoint p, driver::Rgba want) {
    return look(std::move(what), p.x, p.y, want);
}

// A check that passes when every look matches, naming the first that does not.
DesktopWindow::Check showing(std::vector<Look> looks, int tolerance = kTolerance) {
    return [looks = std::move(looks), tolerance](const XwdImage& frame) -> std::string {
        for (const Look& l : looks) {
            const Rgb got = designPixel(frame, l.x, l.y);
            if (!near(got, l.want, tolerance)) {
                return l.what + ": got " + describe(got) + ", want " + describe(l.want);
            }
        }
        return "";
    };
}

// Looks at the given points of a generated background picture, in the resolution the game
// loads for the window's scale: where the scene shows that picture uncovered, the window must
// show the same colours.
std::vector<Look> backgroundLooks(const std::string& name, int scale,
                                  const std::vector<demoprobe::DesignPoint>& where) {
    const std::string path =
        std::string(TESSARION_RESOURCE_DIR) + (scale == 2 ? "large/" : "normal/") + name;
    const std::vector<unsigned char> bytes = ReadBytes(path);
    plat::Image picture;
    std::vector<Look> looks;
    if (!picture.initWithImageData(bytes.data(), bytes.size(), plat::Image::kJpeg)) {
        ADD_FAILURE() << "cannot read " << path;
        return looks;
    }
    for (const demoprobe::DesignPoint& p : where) {
        const WindowPoint at = designToWindow(p.x, p.y, picture.getWidth(), picture.getHeight());
        const unsigned char* px =
            picture.getData() +
            (static_cast<std::size_t>(at.y) * picture.getWidth() + at.x) * picture.bytesPerPixel();
        looks.push_back(
            {name + " at (" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")", p.x,
             p.y, Rgb{px[0], px[1], px[2]}});
    }
    return looks;
}

// Each test has its own X server, window and folders, taken down in reverse order.
class DesktopWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!VirtualDisplay::available()) {
            GTEST_SKIP() << "Xvfb is not installed; scripts/install-deps.sh installs it";
        }
        for (const char* helper : {"xdotool", "xwd"}) {
            ASSERT_FALSE(findProgram(helper).empty())
                << helper << " is missing; scripts/install-deps.sh installs it";
        }
        ASSERT_TRUE(driver::parseSize(GetParam(), width_, height_));
        std::string why;
        ASSERT_TRUE(display_.start(temp_.path() + "xvfb.log", why)) << why;
        window_ = std::make_unique<DesktopWindow>(display_, temp_.path());
    }

    // Opens the window at the test's size and checks that it has exactly that size.
    void open(std::vector<std::string> args) {
        args.insert(args.end(), {"--size", GetParam()});
        std::string why;
        ASSERT_TRUE(window_->open(args, why)) << why;
        ASSERT_TRUE(window_->waitUntil(
            [this](const XwdImage& frame) {
                return frame.width() == width_ && frame.height() == height_
                           ? ""
                           : "window " + std::to_string(frame.width()) + "x" +
                                 std::to_string(frame.height());
            },
            why))
            << why;
    }

    int scale() const { return width_ > 320 ? 2 : 1; }

    TempDir temp_;
    VirtualDisplay display_;
    std::unique_ptr<DesktopWindow> window_;
    int width_ = 0, height_ = 0;
};

TEST_P(DesktopWindowTest, DemoButtonShowsTheHoldCountsTheClickAndBackResets) {
    ASSERT_NO_FATAL_FAILURE(open({"--demo"}));
    const float bx = DemoScene::kButtonX, by = DemoScene::kButtonY;
    // Segment e of the last digit is lit in 1908 and dark in 1909; g is lit in both.
    const demoprobe::DesignPoint lastE = demoprobe::segmentPoint(3, 'e');
    const demoprobe::DesignPoint lastG = demoprobe::segmentPoint(3, 'g');
    std::string why;

    ASSERT_TRUE(window_->waitUntil(
        showing({look("square", DemoScene::kSquareX, DemoScene::kSquareY, colors::kSquare),
                 look("background", 20, DemoScene::kDimHeight + 5, colors::kBackground),
                 look("button", bx, by, colors::kButton),
                 look("last digit's e in 1908", lastE, colors::kGlyph)}),
        why))
        << why << "\n"
        << window_->log();

    ASSERT_TRUE(window_->press(bx, by, why)) << why;
    EXPECT_TRUE(
        window_->waitUntil(showing({look("held button", bx, by, colors::kButtonHeld)}), why))
        << why;

    ASSERT_TRUE(window_->release(why)) << why;
    EXPECT_TRUE(
        window_->waitUntil(showing({look("button let go", bx, by, colors::kButton),
                                    look("last digit's e in 1909", lastE, colors::kBackground),
                                    look("last digit's g in 1909", lastG, colors::kGlyph)}),
                           why))
        << why;

    // Escape is the back key: the count goes back to 1908.
    ASSERT_TRUE(window_->key("Escape", why)) << why;
    EXPECT_TRUE(window_->waitUntil(
        showing({look("last digit's e in 1908 again", lastE, colors::kGlyph)}), why))
        << why;
}

TEST_P(DesktopWindowTest, GamePlayButtonLeadsToTheModeSelectionAndBackKeysCloseTheWindow) {
    ASSERT_NO_FATAL_FAILURE(open({}));
    // Points of the backgrounds that no title or button covers.
    const std::vector<Look> mainMenu = backgroundLooks(
        "main_background.jpg", scale(),
        {{8, 260}, {312, 260}, {20, 120}, {300, 120}, {160, 100}, {160, 240}, {300, 460}});
    const std::vector<Look> modes = backgroundLooks(
        "choose_background.jpg", scale(),
        {{15, 30}, {300, 30}, {15, 300}, {300, 200}, {60, 20}, {300, 400}, {20, 460}});
    ASSERT_FALSE(mainMenu.empty() || modes.empty());
    std::string why;
    ASSERT_TRUE(window_->waitUntil(showing(mainMenu, 8), why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->click(160, 170, why)) << why;  // "main_Play"
    ASSERT_TRUE(window_->waitUntil(showing(modes, 8), why)) << why << "\n" << window_->log();

    // Escape is the back key: the mode selection closes, then the main menu closes the window.
    ASSERT_TRUE(window_->key("Escape", why)) << why;
    ASSERT_TRUE(window_->waitUntil(showing(mainMenu, 8), why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->key("Escape", why)) << why;
    EXPECT_TRUE(window_->exitsCleanly(std::chrono::seconds(20), why)) << why << "\n"
                                                                      << window_->log();
}

// Photos dropped onto the window (SDL's drop events, pushed by the program's --drop through
// its own event loop) become a package: the game shows the outcome with "OK", the package
// selection lists the package after the built-in one, and its level settings show it.
TEST_P(DesktopWindowTest, DroppedPhotosBecomeAPackageThePackageSelectionShows) {
    const fixtures::Rgb orange = {240, 150, 40};
    const std::string folder = temp_.path() + "Trip/";
    for (int i = 0; i < 2; ++i)
        temp_.write("Trip/" + std::to_string(i) + ".jpg",
                    fixtures::makeJpeg(800, 700, [&](int, int) { return orange; }));
    ASSERT_NO_FATAL_FAILURE(open({"--drop", folder}));
    std::string why;
    // A green button (the box's "OK" right of its text, the level settings' "Start").
    const auto greenAt = [](float x, float y) {
        return [x, y](const XwdImage& frame) -> std::string {
            const Rgb c = designPixel(frame, x, y);
            return c.g > c.r + 40 && c.g > c.b + 40 ? "" : "no green button: " + describe(c);
        };
    };
    const auto outcomeShown = greenAt(200, 195);
    ASSERT_TRUE(window_->waitUntil(outcomeShown, why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->click(160, 195, why)) << why;

    const std::vector<Look> modes =
        backgroundLooks("choose_background.jpg", scale(), {{15, 30}, {300, 30}, {15, 300}});
    ASSERT_FALSE(modes.empty());
    ASSERT_TRUE(window_->click(160, 170, why)) << why;  // "main_Play"
    ASSERT_TRUE(window_->waitUntil(showing(modes, 8), why)) << why << "\n" << window_->log();
    // "mode2_1" makes the tile swap the mode; back, then "Picture Packs": the package
    // selection, the new package's card third.
    ASSERT_TRUE(window_->click(170, 285, why)) << why;
    ASSERT_TRUE(window_->waitUntil(greenAt(110, 85), why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->key("Escape", why)) << why;
    ASSERT_TRUE(window_->waitUntil(showing(modes, 8), why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->click(160, 28, why)) << why;
    const Rgb want = {orange.r, orange.g, orange.b};
    const Look card = {"the card's thumbnail", 265 - 18, 403 + 18, want};
    ASSERT_TRUE(window_->waitUntil(showing({card}, 30), why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->click(265, 403, why)) << why;
    const Look picture = {"the level settings' picture", 160, 350, want};
    EXPECT_TRUE(window_->waitUntil(showing({picture}, 30), why)) << why << "\n" << window_->log();
}

// A drop of a folder whose name is taken asks first; "Replace" makes the new package.
TEST_P(DesktopWindowTest, DroppedPhotosReplaceAPackageOfTheSameNameOnlyWhenThePlayerSaysSo) {
    const std::string folder = temp_.path() + "Trip/";
    const auto writePhotos = [&](fixtures::Rgb colour) {
        for (int i = 0; i < 2; ++i)
            temp_.write("Trip/" + std::to_string(i) + ".jpg",
                        fixtures::makeJpeg(800, 700, [&](int, int) { return colour; }));
    };
    writePhotos({40, 90, 220});
    const std::string pack = std::string("'" TESSARION_PACK "' '") + folder +
                             "' --name Trip --scale " + std::to_string(scale()) + " --storage '" +
                             temp_.path() + "storage' >/dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    const fixtures::Rgb orange = {240, 150, 40};
    writePhotos(orange);
    ASSERT_NO_FATAL_FAILURE(open({"--drop", folder}));
    std::string why;
    const auto greenAt = [](float x, float y) {
        return [x, y](const XwdImage& frame) -> std::string {
            const Rgb c = designPixel(frame, x, y);
            return c.g > c.r + 40 && c.g > c.b + 40 ? "" : "no green button: " + describe(c);
        };
    };
    // "Replace" left, "Keep" right, at the bottom of the box; then the outcome's "OK", whose
    // right end no button of the question covers.
    ASSERT_TRUE(window_->waitUntil(greenAt(68, 195), why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->click(100, 195, why)) << why;
    ASSERT_TRUE(window_->waitUntil(greenAt(200, 195), why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->click(160, 195, why)) << why;

    const std::vector<Look> modes =
        backgroundLooks("choose_background.jpg", scale(), {{15, 30}, {300, 30}, {15, 300}});
    ASSERT_FALSE(modes.empty());
    ASSERT_TRUE(window_->click(160, 170, why)) << why;
    ASSERT_TRUE(window_->waitUntil(showing(modes, 8), why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->click(170, 285, why)) << why;
    ASSERT_TRUE(window_->waitUntil(greenAt(110, 85), why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->key("Escape", why)) << why;
    ASSERT_TRUE(window_->waitUntil(showing(modes, 8), why)) << why << "\n" << window_->log();
    ASSERT_TRUE(window_->click(160, 28, why)) << why;
    const Rgb want = {orange.r, orange.g, orange.b};
    EXPECT_TRUE(
        window_->waitUntil(showing({{"the new thumbnail", 265 - 18, 403 + 18, want}}, 30), why))
        << why << "\n"
        << window_->log();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopWindowTest, ::testing::Values("320x480", "640x960"),
                         [](const auto& param) { return std::string(param.param); });

}  // namespace

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "DemoArt.h"
#include "DemoLabelProbe.h"
#include "DemoScene.h"
#include "HeadlessHost.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/media/Image.h"
#include "plat/system/Host.h"

namespace {

using driver::DemoScene;
using driver::Rgba;
using headless::HeadlessHost;
using plat::Point;
namespace colors = driver::demo_colors;

struct Probe {
    int r, g, b;
};

// Reads screenshots at design points.
class Screen {
public:
    Screen(HeadlessHost& host) : host_(host) { ok_ = host.capture(image_); }
    bool ok() const { return ok_ && image_.getWidth() > 0; }
    Probe at(Point design) const {
        Point p = host_.designToView(design);
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        // The pixel whose area holds the point: a y-up point sits just above its row.
        if (y > 0 && p.y == static_cast<float>(y)) --y;
        const int bpp = image_.bytesPerPixel();
        const unsigned char* px =
            image_.getData() + (static_cast<std::size_t>(y) * image_.getWidth() + x) * bpp;
        return {px[0], px[1], px[2]};
    }

private:
    HeadlessHost& host_;
    plat::Image image_;
    bool ok_ = false;
};

::testing::AssertionResult near(Probe got, Rgba want, int tolerance = 2) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << int(want.r) << ","
           << int(want.g) << "," << int(want.b) << ")";
}

Point segmentPoint(int cell, char segment) {
    const demoprobe::DesignPoint p = demoprobe::segmentPoint(cell, segment);
    return Point(p.x, p.y);
}

class DemoShot : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        headless::Options options;
        options.width = GetParam().first;
        options.height = GetParam().second;
        options.demo = true;
        host = std::make_unique<HeadlessHost>(options);
        std::string error;
        ASSERT_TRUE(host->start(error)) << error;
        host->stepFrames(2);
    }
    std::unique_ptr<HeadlessHost> host;
};

TEST_P(DemoShot, DrawsEveryKindOfNodeWhereItBelongs) {
    Screen screen(*host);
    ASSERT_TRUE(screen.ok());
    const float sx = DemoScene::kSquareX, sy = DemoScene::kSquareY;
    EXPECT_TRUE(near(screen.at({sx, sy}), colors::kSquare));
    // The dark mark sits in the top-left quarter: the picture is not flipped.
    EXPECT_TRUE(near(screen.at({sx - 20, sy + 20}), Rgba{20, 20, 20, 255}));
    EXPECT_TRUE(near(screen.at({sx + 20, sy - 20}), colors::kSquare));

    // The bar is turned 45 degrees clockwise: its long axis points down-right.
    const float bx = DemoScene::kBarX, by = DemoScene::kBarY;
    EXPECT_TRUE(near(screen.at({bx, by}), colors::kBar));
    EXPECT_TRUE(near(screen.at({bx + 21, by - 21}), colors::kBar));
    EXPECT_TRUE(near(screen.at({bx - 21, by + 21}), colors::kBar));
    EXPECT_TRUE(near(screen.at({bx + 21, by + 21}), colors::kBackground));
    EXPECT_TRUE(near(screen.at({bx + 35, by}), colors::kBackground));

    // The flag is stored turned in the atlas and must come out upright.
    const float fx = DemoScene::kFlagX, fy = DemoScene::kFlagY;
    EXPECT_TRUE(near(screen.at({fx - 10, fy + 5}), colors::kFlagTL));
    EXPECT_TRUE(near(screen.at({fx + 10, fy + 5}), colors::kFlagTR));
    EXPECT_TRUE(near(screen.at({fx - 10, fy - 5}), colors::kFlagBL));
    EXPECT_TRUE(near(screen.at({fx + 10, fy - 5}), colors::kFlagBR));
    EXPECT_TRUE(near(screen.at({fx, fy + 15}), colors::kBackground));

    // The text label leaves light pixels around its centre and none far from it.
    int light = 0;
    for (float x = DemoScene::kTextX - 70; x <= DemoScene::kTextX + 70; x += 0.5f) {
        for (float y = DemoScene::kTextY - 12; y <= DemoScene::kTextY + 12; y += 0.5f) {
            Probe p = screen.at({x, y});
            if (p.r > 200 && p.g > 200 && p.b > 200) ++light;
        }
    }
    EXPECT_GT(light, 50);
    EXPECT_TRUE(near(screen.at({DemoScene::kTextX, DemoScene::kTextY + 30}), colors::kBackground));

    // "1908": each segment of each cell is lit exactly when the digit has it.
    const std::string shown = std::to_string(DemoScene::kFirstCounter);
    for (int cell = 0; cell < 4; ++cell) {
        for (char seg = 'a'; seg <= 'g'; ++seg) {
            const bool lit = driver::digitSegmentLit(shown[cell], seg);
            EXPECT_TRUE(near(screen.at(segmentPoint(cell, seg)),
                             lit ? colors::kGlyph : colors::kBackground))
                << "digit " << shown[cell] << " segment " << seg;
        }
    }

    // The dim band blends 64 grey at alpha 64 over the background; above it, no change.
    auto dimmed = [](std::uint8_t c) {
        return static_cast<std::uint8_t>((64 * 64 + c * (255 - 64) + 127) / 255);
    };
    const Rgba bg = colors::kBackground;
    EXPECT_TRUE(near(screen.at({20, 100}), Rgba{dimmed(bg.r), dimmed(bg.g), dimmed(bg.b), 255}));
    EXPECT_TRUE(near(screen.at({20, DemoScene::kDimHeight + 5}), bg));

    // Menu items above the band: the enabled one normal, the other showing its disabled image.
    EXPECT_TRUE(near(screen.at({DemoScene::kButtonX, DemoScene::kButtonY}), colors::kButton));
    EXPECT_TRUE(
        near(screen.at({DemoScene::kOffButtonX, DemoScene::kOffButtonY}), colors::kButtonOff));
}

TEST_P(DemoShot, MenuButtonShowsHoldAndCountsTapsUntilBack) {
    const Point button(DemoScene::kButtonX, DemoScene::kButtonY);
    const Point eOfLast = segmentPoint(3, 'e');  // lit in 8, dark in 9
    {
        Screen before(*host);
        EXPECT_TRUE(near(before.at(eOfLast), colors::kGlyph));
    }
    host->touchBegan(0, button);
    host->stepFrames(1);
    EXPECT_TRUE(near(Screen(*host).at(button), colors::kButtonHeld));
    // Sliding off lets go without counting.
    host->touchMoved(0, {DemoScene::kButtonX, 200});
    host->stepFrames(1);
    EXPECT_TRUE(near(Screen(*host).at(button), colors::kButton));
    host->touchEnded(0, {DemoScene::kButtonX, 200});
    host->stepFrames(1);
    EXPECT_TRUE(near(Screen(*host).at(eOfLast), colors::kGlyph));

    host->tap({DemoScene::kOffButtonX, DemoScene::kOffButtonY});  // disabled: nothing
    EXPECT_TRUE(near(Screen(*host).at(eOfLast), colors::kGlyph));

    host->tap(button);
    Screen after(*host);
    EXPECT_TRUE(near(after.at(eOfLast), colors::kBackground));
    EXPECT_TRUE(near(after.at(segmentPoint(3, 'g')), colors::kGlyph));
    EXPECT_TRUE(near(after.at(button), colors::kButton));

    // The back key reaches the scene through the key dispatcher and puts the count back;
    // other keys are not consumed.
    EXPECT_FALSE(host->key(5));
    EXPECT_TRUE(host->key(plat::kKeyBack));
    EXPECT_TRUE(near(Screen(*host).at(eOfLast), colors::kGlyph));
}

TEST_P(DemoShot, PicturesComeBackAfterTheSurfaceIsRecreated) {
    ASSERT_TRUE(host->restore());
    Screen screen(*host);
    EXPECT_TRUE(near(screen.at({DemoScene::kSquareX, DemoScene::kSquareY}), colors::kSquare));
    EXPECT_TRUE(near(screen.at(segmentPoint(0, 'b')), colors::kGlyph));
    EXPECT_TRUE(near(screen.at({DemoScene::kButtonX, DemoScene::kButtonY}), colors::kButton));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoShot,
                         ::testing::Values(std::make_pair(320, 480), std::make_pair(640, 960),
                                           // Wider than tall: bars left and right.
                                           std::make_pair(960, 960)),
                         [](const auto& param) {
                             return std::to_string(param.param.first) + "x" +
                                    std::to_string(param.param.second);
                         });

TEST(DemoScript, RunsCommandsAndNamesTheFailingLine) {
    headless::Options options;
    options.demo = true;
    HeadlessHost host(options);
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    const std::string dir = ::testing::TempDir() + "demo-script-shots";
    std::filesystem::remove_all(dir);
    const std::string script =
        "frames 2\n"
        "expect-scene DemoScene\n"
        "expect-scene driver::DemoScene\n"
        "tap 220 60\n"
        "key back\n"
        "wait 0.5\n"
        "background\nforeground\nrestore\n"
        "shot " +
        dir + "/a/menu.png\n";
    const double before = host.seconds();
    ASSERT_TRUE(host.runScript(script, error)) << error;
    // 2 frames, 2 for the tap, 1 for the key, 30 of waiting, 1 after restore.
    EXPECT_NEAR(host.seconds() - before, 36 / 60.0, 1e-6);
    plat::Image png;
    ASSERT_TRUE(png.initWithPngFile(dir + "/a/menu.png"));
    EXPECT_EQ(png.getWidth(), 320);
    EXPECT_EQ(png.getHeight(), 480);

    // The button plays the demo's click; messages from the core reach the script and the
    // forwarder the host-command library plugs in.
    EXPECT_TRUE(host.runScript("expect-audio demo_click.wav once\n", error)) << error;
    std::vector<std::string> forwarded;
    host.setCommandForwarder(
        [&](const headless::HostMessage& m) { forwarded.push_back(m.title + "|" + m.text); });
    plat::Host::messageBox("exit", "@cmd@");
    plat::Host::messageBox("Download failed", "Tessarion");
    EXPECT_EQ(forwarded, (std::vector<std::string>{"@cmd@|exit", "Tessarion|Download failed"}));
    EXPECT_TRUE(
        host.runScript("expect-command @cmd@ exit\nexpect-command Tessarion\n"
                       "expect-command Tessarion Download failed\n",
                       error))
        << error;
    ASSERT_EQ(host.messages().size(), 2u);

    struct Case {
        const char* script;
        const char* error;
    };
    const Case failures[] = {
        // preload, play, then the pause and resume of background and foreground.
        {"expect-audio music play\n",
         "line 1: no audio event 'music play' among 4, last 'music resume'"},
        {"expect-command @cmd@ quit\n",
         "line 1: no host message '@cmd@ quit' among 2, last 'Tessarion Download failed'"},
        {"frames 1\nexpect-scene CModeScene\n",
         "line 2: expected scene CModeScene, running DemoScene"},
        // With namespaces the whole name counts, as the four play scenes share "CPlayScene".
        {"expect-scene Mode1::DemoScene\n",
         "line 1: expected scene Mode1::DemoScene, running driver::DemoScene"},
        {"autoplay\n", "line 1: autoplay: no solver for the running scene 'DemoScene' yet"},
        {"touch pressed 0 1 1\n",
         "line 1: touch phase must be began, moved, ended or cancelled, not 'pressed'"},
        {"key home\n", "line 1: key must be 'back' or a key code, not 'home'"},
        {"shot /proc/no/such/place.png\n", "line 1: cannot write /proc/no/such/place.png"},
    };
    for (const Case& c : failures) {
        EXPECT_FALSE(host.runScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

TEST(DemoScript, DesignPointsMapThroughTheViewFit) {
    headless::Options options;
    options.demo = true;
    options.width = 720;
    options.height = 1280;
    HeadlessHost host(options);
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    // Design 640 x 960 fits 720 wide: factor 1.125, 100-pixel bars above and below.
    Point origin = host.designToView({0, 0});
    Point corner = host.designToView({320, 480});
    EXPECT_NEAR(origin.x, 0, 1e-3);
    EXPECT_NEAR(origin.y, 1180, 1e-3);
    EXPECT_NEAR(corner.x, 720, 1e-3);
    EXPECT_NEAR(corner.y, 100, 1e-3);
}

TEST(DemoScript, EventLogNamesFramesAudioScenesAndMessages) {
    headless::Options options;
    options.demo = true;
    HeadlessHost host(options);
    std::vector<std::string> lines;
    host.setEventLog([&](const std::string& line) { lines.push_back(line); });
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    ASSERT_TRUE(host.runScript("frames 1\ntap 220 60\n", error)) << error;
    plat::Host::messageBox("exit", "@cmd@");
    // The click's path is a temporary folder: compare the ends of the audio lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("1 audio effect preload /", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "1 scene DemoScene");
    EXPECT_EQ(lines[2].rfind("3 audio effect play /", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("demo_click.wav once"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "3 message @cmd@ exit");
}

}  // namespace

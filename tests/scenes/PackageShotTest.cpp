// Screenshots of the package selection and of the download centre with a download under way,
// at both screen classes; a few pixels are probed, the pictures are for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CoreDriver.h"
#include "PackageFixtures.h"
#include "SceneGame.h"
#include "ShopFixtures.h"
#include "plat/media/Image.h"
#include "shell/HostEntries.h"
#include "shell/SceneMgr.h"

namespace {

using plat::Point;
using namespace scenetest;

// Fills a storage folder with installed and offered packages, opens the package selection, then
// goes through its first card to the download centre and starts a download there. A screenshot is
// written at each of the two stops. Both screen sizes share the same tap points, in design
// coordinates, while the fixture pictures are scaled to the screen. Only one pixel and one card
// state are checked by code.
struct ScreenSize {
    int width, height;
};

// Also serves as the test name suffix, where GoogleTest accepts only letters, digits and
// underscores; 320x480 fits.
std::string Name(const ScreenSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

void PrintTo(const ScreenSize& s, std::ostream* out) { *out << Name(s); }

// Four installed packages in distinct colours and two more offered by the server.
std::function<void(const std::string&)> Prepared(int scale) {
    return [scale](const std::string& root) {
        CEnviroment::Instance()->Init(root.c_str(), driver::GameSettings().packageName.c_str(),
                                      headless::Options().user.c_str());
        const std::string self = CEnviroment::Instance()->GetSelfStorageDir();
        const fixtures::Rgb colours[] = {
            {200, 60, 60}, {60, 160, 70}, {50, 90, 200}, {220, 180, 40}};
        const char* names[] = {"Autumn", "Meadow", "Ocean", "Desert"};
        std::vector<std::string> records;
        for (int i = 0; i < 4; ++i) {
            WritePackageFiles(self, names[i], 12, colours[i], scale);
            records.push_back(PackageRecord(names[i], 12, 1));
        }
        WriteInstalledCatalogue(self, records);
        for (const char* name : {"Glacier", "Canyon"})
            WriteProtected(self + "Info/" + std::string(name) + ".jpg",
                           PlainJpeg(100 * scale, 80 * scale, {120, 120, 200}));
        // The server's list covers three cases: Autumn at its installed version 1, Meadow newer at
        // 2 against 1, and Glacier and Canyon not installed.
        WriteReceivedCatalogue(self, 2,
                               {PackageRecord("Autumn", 12, 1), PackageRecord("Meadow", 12, 2),
                                PackageRecord("Glacier", 16, 1), PackageRecord("Canyon", 20, 1)});
    };
}

// Sum of the three channel differences. JPEG doesn't keep colours exactly, so callers compare
// against a tolerance: (190, 70, 50) is 30 away from (200, 60, 60).
int Distance(const unsigned char* p, const fixtures::Rgb& c) {
    return std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b);
}

// Rows are stored one after another, so (265, 77) in an image 320 wide is pixel 77 * 320 + 265 =
// 24905. The point must lie inside the image, as nothing checks it here.
const unsigned char* PixelAt(const plat::Image& image, const Point& view) {
    return image.getData() +
           (std::size_t(view.y) * std::size_t(image.getWidth()) + std::size_t(view.x)) *
               std::size_t(image.bytesPerPixel());
}

class PackageShots : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(PackageShots, PackageSelectionAndDownloadCentre) {
    const ScreenSize size = GetParam();
    Game game(Prepared(size.width / 320), size.width, size.height);
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Package, 0);
    game.host.stepFrames(2);
    game.host.waitForSceneChange();
    std::string error;
    ASSERT_TRUE(game.host.shot("shots/packages-" + Name(size) + ".png", error)) << error;
    plat::Image image;
    ASSERT_TRUE(game.host.capture(image));
    // The centre of slot 2 (Autumn's thumbnail) shows its colour.
    EXPECT_LT(Distance(PixelAt(image, game.host.designToView(Point(265, 403))), {200, 60, 60}), 40);

    game.host.tap(Point(53, 403));
    game.host.stepFrames(1);
    ASSERT_NE(ShopCard("Glacier"), nullptr);
    game.host.tap(ButtonOf(ShopCard("Glacier")));
    // The test plays the downloader's part and reports progress under the card's own URL. At 60
    // the download is still unfinished, so the card stays in its downloading state for the
    // screenshot.
    tessarion_download_progress(ShopCard("Glacier")->GetInfo().GetUrl().c_str(), 60);
    game.host.stepFrames(2);
    ASSERT_TRUE(game.host.shot("shots/shop-" + Name(size) + "-downloading.png", error)) << error;
    EXPECT_EQ(CardState(ShopCard("Glacier")), "downloading");
}

INSTANTIATE_TEST_SUITE_P(Screens, PackageShots,
                         ::testing::Values(ScreenSize{320, 480}, ScreenSize{640, 960}),
                         [](const auto& param) { return Name(param.param); });

}  // namespace

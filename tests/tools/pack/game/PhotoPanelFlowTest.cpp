// What the game shows while a host makes a package of the player's photos, driven through
// the entry points as the desktop host drives them: the progress box over the package
// selection, the outcome whose "OK" shows the selection again with the new package, and
// the question whose answer goes back to the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "HeadlessHost.h"
#include "ImageFixtures.h"
#include "StorageInstall.h"
#include "TempDir.h"
#include "pictures/LocalPackageData.h"
#include "plat/graph/Director.h"
#include "scenes/PackageScene.h"
#include "shell/HostCommands.h"
#include "shell/HostEntries.h"
#include "ui/PhotoPanel.h"

namespace {

CPackageScene* packageScene() {
    return dynamic_cast<CPackageScene*>(plat::Director::instance().getRunningScene());
}

bool sent(const headless::HeadlessHost& host, const std::string& title, const std::string& text) {
    const auto& m = host.messages();
    return std::any_of(m.begin(), m.end(), [&](const headless::HostMessage& message) {
        return message.title == title && message.text == text;
    });
}

// The game runs once per process, so this file holds a single start-up.
TEST(PhotoPanelFlow, ProgressOutcomeAndQuestionOverThePackageSelection) {
    TempDir storage;
    headless::Options options;
    options.storage = storage.path();
    options.downloads = false;
    headless::HeadlessHost host(options);
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    ASSERT_TRUE(
        host.runScript("frames 3\ntap 160 170\nwait 0.2\ntap 170 285\nwait 0.2\n"
                       "key back\nwait 0.2\ntap 160 28\nwait 0.2\n"
                       "expect-scene CPackageScene\n",
                       error))
        << error;
    const int before = packageScene()->GetPackageCount();

    tessarion_photos_progress("Trip", 0, 2, "a.jpg");
    host.stepFrames(2);
    ASSERT_NE(CPhotoPanel::Current(), nullptr);
    EXPECT_EQ(CPhotoPanel::Current()->getParent(), packageScene());
    // While it works the box takes every touch: the cards below stay where they are.
    host.tap({265, 403});
    host.stepFrames(2);
    ASSERT_NE(packageScene(), nullptr);

    // The host installs, then tells the game.
    std::vector<std::pair<std::string, pack::Bytes>> photos;
    const auto jpeg = fixtures::makeJpeg(400, 320, [](int, int) {
        return fixtures::Rgb{9, 99, 199};
    });
    photos.emplace_back("a.jpg", pack::Bytes(jpeg.begin(), jpeg.end()));
    pack::PackListener quiet;
    pack::MadePackage made;
    ASSERT_TRUE(pack::makePackageFromBytes("Trip", photos, {1}, quiet, made, error)) << error;
    PackageInfo installed;
    ASSERT_EQ(pack::installPackage(tessarion_self_storage_dir(), made, 1, false, installed, error),
              pack::InstallOutcome::kInstalled)
        << error;
    std::ostringstream record;
    record << installed;
    tessarion_photos_finished(record.str().c_str(), "\"Trip\" is ready", "1 picture");
    host.stepFrames(2);
    EXPECT_NE(CLocalPackageData::Instance()->Find("Trip"), nullptr);
    EXPECT_EQ(packageScene()->GetPackageCount(), before);

    // "OK" closes the box and shows the package selection again, with the new card.
    host.tap({160, 195});
    ASSERT_TRUE(host.runScript("wait 0.5\nexpect-scene CPackageScene\n", error)) << error;
    EXPECT_EQ(CPhotoPanel::Current(), nullptr);
    EXPECT_EQ(packageScene()->GetPackageCount(), before + 1);

    // The question: "Keep" goes back to the host and closes the box.
    tessarion_photos_ask_replace("Trip");
    host.stepFrames(2);
    ASSERT_NE(CPhotoPanel::Current(), nullptr);
    host.tap({220, 195});
    host.stepFrames(30);
    EXPECT_TRUE(sent(host, hostcmd::kPhotos, hostcmd::kKeep));
    EXPECT_EQ(CPhotoPanel::Current(), nullptr);
    // The back key answers "Keep" too.
    tessarion_photos_ask_replace("Trip");
    host.stepFrames(2);
    EXPECT_TRUE(host.key(4));
    EXPECT_EQ(
        std::count_if(host.messages().begin(), host.messages().end(),
                      [](const headless::HostMessage& m) { return m.title == hostcmd::kPhotos; }),
        2);
}

}  // namespace

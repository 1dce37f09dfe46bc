// A drop of photos, packed on a worker (the desktop) or one photo a pump (the page), told
// to a core that records what it hears, and installed in a storage folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "CoreDriver.h"
#include "ImageFixtures.h"
#include "PhotoDrop.h"
#include "TempDir.h"
#include "shell/HostCommands.h"

namespace {

struct Progress {
    int done, total;
    std::string file;
};

// A core that records the photo calls and keeps its packages in a folder of the test.
class RecordingCore : public driver::CoreDriver {
public:
    explicit RecordingCore(std::string selfDir) : selfDir_(std::move(selfDir)) {}
    bool start(int, int, std::string&) override { return true; }
    void frame() override {}
    void touchBegan(int, float, float) override {}
    void touchMoved(int, float, float) override {}
    void touchEnded(int, float, float) override {}
    void touchCancelled(int, float, float) override {}
    bool keyDown(int) override { return false; }
    void enterBackground() override {}
    void enterForeground() override {}
    void surfaceRecreated(int, int) override {}
    void photosProgress(const std::string& name, int done, int total,
                        const std::string& file) override {
        EXPECT_EQ(name, "Trip");
        progress.push_back({done, total, file});
    }
    void photosAskReplace(const std::string& name) override { asked.push_back(name); }
    void photosFinished(const std::string* record, const std::string& title,
                        const std::string& detail) override {
        ++finishedCount;
        installed = record != nullptr;
        finishedTitle = title;
        finishedDetail = detail;
    }
    std::string selfStorageDir() const override { return selfDir_; }

    std::vector<Progress> progress;
    std::vector<std::string> asked;
    int finishedCount = 0;
    bool installed = false;
    std::string finishedTitle, finishedDetail;

private:
    std::string selfDir_;
};

// Writes count photos of one colour and a text file named like a photo into folder Trip/.
std::string writeTrip(const TempDir& temp, int count, fixtures::Rgb colour) {
    for (int i = 0; i < count; ++i)
        temp.write("Trip/" + std::to_string(i) + ".jpg",
                   fixtures::makeJpeg(400, 360, [&](int, int) { return colour; }));
    temp.write("Trip/notes.jpg", std::string("not a photo"));
    return temp.path() + "Trip/";
}

void drop(photos::PhotoDrop& photos, const std::string& path) {
    photos.begin();
    photos.add(path);
    photos.complete();
}

// Pumps as a host's frames do until the drop is over; false when it never ends.
bool pumpUntilOver(photos::PhotoDrop& photos) {
    for (int i = 0; i < 60000 && photos.busy(); ++i) {
        photos.pump();
        if (photos.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !photos.busy();
}

class PhotoDropTest : public ::testing::TestWithParam<photos::PhotoDrop::Packing> {};

TEST_P(PhotoDropTest, ADroppedFolderBecomesAnInstalledPackageNamedAfterIt) {
    TempDir temp;
    const std::string self = temp.path() + "self/";
    std::filesystem::create_directories(self);
    RecordingCore core(self);
    photos::PhotoDrop photos(core, GetParam());
    drop(photos, writeTrip(temp, 3, {200, 120, 30}));
    ASSERT_TRUE(photos.busy());
    ASSERT_TRUE(pumpUntilOver(photos));

    EXPECT_EQ(core.finishedCount, 1);
    EXPECT_TRUE(core.installed);
    EXPECT_EQ(core.finishedTitle, "\"Trip\" is ready");
    EXPECT_EQ(core.finishedDetail, "3 pictures, 1 file skipped");
    for (const char* file : {"Trip/1.jpg.cpt", "Trip/3.jpg.cpt", "Trip/thumb.jpg.cpt"})
        EXPECT_TRUE(std::filesystem::is_regular_file(self + file)) << file;
    EXPECT_FALSE(std::filesystem::exists(self + "Trip/4.jpg.cpt"));
    ASSERT_FALSE(core.progress.empty());
    EXPECT_EQ(core.progress.front().done, 0);
    EXPECT_EQ(core.progress.front().total, 4);
    EXPECT_EQ(core.progress.back().file, "notes.jpg");  // the last by name
}

INSTANTIATE_TEST_SUITE_P(Packing, PhotoDropTest,
                         ::testing::Values(photos::PhotoDrop::kOnWorker,
                                           photos::PhotoDrop::kInPump),
                         [](const auto& param) {
                             return param.param == photos::PhotoDrop::kOnWorker ? "OnWorker"
                                                                                : "InPump";
                         });

// Without threads every pump packs one photo and tells the next, so the game draws in
// between.
TEST(PhotoDropInPump, EachPumpPacksOnePhotoAndReportsIt) {
    TempDir temp;
    const std::string self = temp.path() + "self/";
    std::filesystem::create_directories(self);
    RecordingCore core(self);
    photos::PhotoDrop photos(core, photos::PhotoDrop::kInPump);
    drop(photos, writeTrip(temp, 2, {30, 120, 200}));
    ASSERT_EQ(core.progress.size(), 1u);  // 0 of 3 before any photo
    for (int pump = 1; pump <= 3; ++pump) {
        photos.pump();
        ASSERT_EQ(core.progress.size(), std::size_t(pump) + 1) << "pump " << pump;
        EXPECT_EQ(core.progress.back().done, std::min(pump, 2));
        EXPECT_EQ(core.finishedCount, 0) << "pump " << pump;
    }
    photos.pump();  // nothing left: the package is made and installed
    EXPECT_EQ(core.finishedCount, 1);
    EXPECT_FALSE(photos.busy());
}

// A second drop under a taken name asks; "Keep" leaves the old package, "Replace" makes the
// new one.
TEST(PhotoDropInPump, ATakenNameIsReplacedOnlyWhenThePlayerSaysSo) {
    struct Case {
        const char* answer;
        bool replaced;
    };
    for (const Case& c : {Case{hostcmd::kKeep, false}, Case{hostcmd::kReplace, true}}) {
        SCOPED_TRACE(c.answer);
        TempDir temp;
        const std::string self = temp.path() + "self/";
        std::filesystem::create_directories(self);
        RecordingCore core(self);
        photos::PhotoDrop photos(core, photos::PhotoDrop::kInPump);
        drop(photos, writeTrip(temp, 1, {200, 120, 30}));
        ASSERT_TRUE(pumpUntilOver(photos));
        ASSERT_TRUE(core.installed);

        drop(photos, writeTrip(temp, 2, {30, 120, 200}));
        ASSERT_EQ(core.asked, std::vector<std::string>{"Trip"});
        EXPECT_TRUE(photos.busy());
        photos.pump();  // nothing is packed while the question waits
        EXPECT_EQ(core.finishedCount, 1);
        photos.answer(c.answer);
        ASSERT_TRUE(pumpUntilOver(photos));
        EXPECT_EQ(core.finishedCount, c.replaced ? 2 : 1);
        EXPECT_EQ(std::filesystem::exists(self + "Trip/2.jpg.cpt"), c.replaced);
    }
}

}  // namespace

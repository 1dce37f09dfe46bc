// The game's first and second start sharing one storage folder, as two launches on a
// device do: through the tessarion-shot program, one process each, and within one host.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ShotRun.h"

#include "HeadlessHost.h"
#include "TempDir.h"
#include "state/GData.h"

namespace {

TEST(GameStart, FirstStartPreparesStorageAndTheSecondFindsTheStorageFile) {
    char pattern[] = "/tmp/tessarion-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = std::string(pattern) + "/";
    const std::string self = root + "Brumo/com.tessarion.jigsaw/";

    // A player's first session ends when the application goes to the background.
    const ShotRun first =
        RunShot(root, "frames 3\\nexpect-first-play yes\\nbackground\\nforeground\\n");
    EXPECT_EQ(first.status, 0) << first.output;
    for (const char* folder : {"", "builtin", "More", "Images"}) {
        EXPECT_TRUE(std::filesystem::is_directory(self + folder)) << folder;
    }
    EXPECT_NE(first.output.find("message @download@ "), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("&version=0," + self + "/More/more.zip"), std::string::npos)
        << first.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(self + "save.dat"));

    const ShotRun second = RunShot(root, "frames 3\\nexpect-first-play no\\n");
    EXPECT_EQ(second.status, 0) << second.output;

    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

// The second game finds what the first one stored, and nothing it only held in memory.
TEST(GameStart, RestartEndsTheGameAndStartsAnotherOverTheSameStorage) {
    TempDir storage;
    headless::Options options;
    options.storage = storage.path();
    options.downloads = false;
    headless::HeadlessHost host(options);
    std::vector<std::string> scenes;
    host.setEventLog([&scenes](const std::string& line) {
        if (line.find(" scene ") != std::string::npos)
            scenes.push_back(line.substr(line.find(' ') + 1));
    });
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    ASSERT_TRUE(host.runScript("frames 3\nexpect-first-play yes\nbackground\nforeground\n", error))
        << error;
    CGData::Instance()->SetMode(PlayMode::Rotation);

    ASSERT_TRUE(
        host.runScript("restart\nexpect-first-play no\nframes 3\nexpect-scene CMainScene\n", error))
        << error;
    EXPECT_EQ(CGData::Instance()->mode, PlayMode::Jigsaw)
        << "the mode chosen in the first game is gone";
    const std::vector<std::string> oneGame = {"scene CCompanyScene", "scene CMainScene"};
    std::vector<std::string> twoGames = oneGame;
    twoGames.insert(twoGames.end(), oneGame.begin(), oneGame.end());
    EXPECT_EQ(scenes, twoGames) << "each game starts on the splash, then its main menu";
    int downloads = 0;
    for (const headless::HostMessage& m : host.messages()) downloads += m.title == "@download@";
    EXPECT_EQ(downloads, 2) << "each game asks for the more-games catalogue at its start";
}

}  // namespace

namespace {

// What a kill during a download or an install leaves behind goes at the next start; an
// install that was complete when the kill came is finished, one that was not is undone.
TEST(GameStart, TheNextStartSweepsDownloadLeftoversAndFinishesOrUndoesInstalls) {
    char pattern[] = "/tmp/tessarion-sweep-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = std::string(pattern) + "/";
    const std::string brumo = root + "Brumo/";
    const std::string self = brumo + "com.tessarion.jigsaw/";
    const auto write = [](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr) << path;
        std::fputs(text.c_str(), f);
        std::fclose(f);
    };
    write(self + "Reef.zip.part", "PK");
    write(self + "More/more.zip.part", "PK");
    write(brumo + ".com.tessarion.jigsaw.tessarion-unpack-Ab12Cd/new/Reef/1.jpg.cpt", "torn");
    write(self + ".Info.tessarion-unpack-Ef34Gh/new/remotepackage.txt.cpt", "torn");
    // Summits was complete and its old folder aside; Mosaic's old folder is aside alone.
    write(self + ".Summits.tessarion-new/1.jpg.cpt", "new");
    write(self + ".Summits.tessarion-old/1.jpg.cpt", "old");
    write(self + ".Mosaic.tessarion-old/1.jpg.cpt", "old");
    // Another game's staging folder beside ours is not ours to remove.
    write(brumo + ".com.other.game.tessarion-unpack-Ij56Kl/new/x", "theirs");

    const ShotRun run = RunShot(root, "frames 3\\n");
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tessarion-") != std::string::npos ||
            name.find(".part") != std::string::npos)
            left.push_back(entry.path().string().substr(root.size()));
    }
    EXPECT_EQ(left, (std::vector<std::string>{"Brumo/.com.other.game.tessarion-unpack-Ij56Kl"}));
    EXPECT_TRUE(std::filesystem::exists(self + "Summits/1.jpg.cpt"));
    EXPECT_TRUE(std::filesystem::exists(self + "Mosaic/1.jpg.cpt"));
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

}  // namespace

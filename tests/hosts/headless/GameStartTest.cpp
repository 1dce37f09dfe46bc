// The game's first and second start sharing one storage folder, as two launches on a
// device do: through the tessarion-shot program, one process each, and within one host.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "HeadlessHost.h"
#include "TempDir.h"
#include "state/GData.h"

namespace {

struct ShotRun {
    int status = -1;
    std::string output;
};

ShotRun RunShot(const std::string& storage, const std::string& script) {
    const std::string command = "printf '" + script +
                                "' | '" TESSARION_SHOT "' --no-downloads --storage '" + storage +
                                "' - 2>&1";
    ShotRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    run.status = pclose(pipe);
    return run;
}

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

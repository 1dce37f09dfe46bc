// Start-up through the host entries, run as separate processes so each start has fresh
// process state while the storage stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"

namespace {

struct ProbeRun {
    // Stays at -1 when the probe could not be started, so that this cannot pass for a clean exit
    // with 0.
    int status = -1;
    std::vector<std::string> lines;

    // Matches whole lines, so "first-play 1" is not found inside a longer line.
    bool has(const std::string& line) const {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    std::vector<std::string> startingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& l : lines) {
            // For a line shorter than the prefix, compare looks at what there is and reports a
            // difference, so no length check is needed.
            if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
        }
        return found;
    }
};

// The program, the root and the user are put in single quotes for the shell, so none of them may
// contain one. The extra argument goes in unquoted and is left empty or given as one plain word.
ProbeRun RunProbe(const std::string& root, const std::string& user, const char* extra = "") {
    ProbeRun run;
    const std::string command =
        std::string("'") + START_PROBE + "' '" + root + "' '" + user + "' " + extra;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        // fgets keeps the line break, which would defeat the exact comparisons in has().
        if (!line.empty() && line.back() == '\n') line.pop_back();
        run.lines.push_back(line);
    }
    // pclose waits for the probe to finish, so the files it wrote can be examined once this
    // function returns. The status is 0 only if the probe exited normally with 0.
    run.status = pclose(pipe);
    return run;
}

// A record text file in its protected form.
void WriteProtectedText(const std::string& path, const std::string& text) {
    WriteBytes(path, Crypt::SealContainer(text, Crypt::ContainerKey()));
}

const std::string kSelf = "Brumo/com.brumo.jigsaw/";

TEST(Startup, FirstStartPreparesStorageAndSecondStartFindsIt) {
    TempDir root;
    const std::string self = root.path() + kSelf;

    // The "background" argument matters: the pause makes the game write save.dat, which the second
    // start relies on.
    ProbeRun first = RunProbe(root.path(), "player-0001", "background");
    ASSERT_EQ(first.status, 0);
    for (const char* sub : {"", "builtin", "More", "Images"}) {
        EXPECT_TRUE(std::filesystem::is_directory(self + sub)) << sub;
    }
    const std::string moreUrl = std::string(TESSARION_CATALOGUE_URL) +
                                "a_more.php?app=com.brumo.jigsaw&scale=1&os=android&version=0";
    // The scale is 1 because the probe uses a 320 x 480 surface. Comparing the whole list also
    // proves that exactly one download was requested.
    EXPECT_EQ(
        first.startingWith("message @download@|"),
        std::vector<std::string>{"message @download@|" + moreUrl + "," + self + "/More/more.zip"});
    EXPECT_TRUE(first.has("first-play 1"));
    EXPECT_TRUE(first.has("device 320x480"))
        << "no host renderer: an offscreen one of the surface size";
    // The pause on going to the background writes the storage file.
    EXPECT_EQ(std::filesystem::file_size(self + "save.dat"), 1434u + 16);

    ProbeRun second = RunProbe(root.path(), "player-0001");
    ASSERT_EQ(second.status, 0);
    EXPECT_TRUE(second.has("first-play 0"));

    // The root and its save.dat are the same as before. Only the user differs, and that alone
    // makes the start count as a first play.
    ProbeRun otherUser = RunProbe(root.path(), "player-0002");
    EXPECT_TRUE(otherUser.has("first-play 1")) << "a file of another user is not used";
}

TEST(Startup, CatalogueVersionComesFromTheMoreGamesFile) {
    TempDir root;
    const std::string self = root.path() + kSelf;
    std::filesystem::create_directories(self + "More");
    WriteProtectedText(self + "More/zzz.txt.cpt", "Info{\nversion=3\n}\nGames{\nname=a\n}\n");
    ProbeRun run = RunProbe(root.path(), "u");
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> sent = run.startingWith("message @download@|");
    ASSERT_EQ(sent.size(), 1u);
    // The comma ends the address in the message, so including it keeps a version such as 30 from
    // matching.
    EXPECT_NE(sent[0].find("&version=3,"), std::string::npos) << sent[0];

    // A damaged catalogue counts as version 0.
    std::vector<unsigned char> bytes = ReadBytes(self + "More/zzz.txt.cpt");
    // Flips a single bit, which is enough for the whole file to be refused; the start itself still
    // succeeds.
    bytes[3] ^= 0x40;
    WriteBytes(self + "More/zzz.txt.cpt", bytes);
    run = RunProbe(root.path(), "u");
    ASSERT_EQ(run.startingWith("message @download@|").size(), 1u);
    EXPECT_NE(run.startingWith("message @download@|")[0].find("&version=0,"), std::string::npos);
}

TEST(Startup, DamagedStorageFileMeansFirstPlayAndIsRewritten) {
    TempDir root;
    const std::string self = root.path() + kSelf;
    std::filesystem::create_directories(self);
    // Not a storage file in either length or content.
    WriteBytes(self + "save.dat", std::vector<unsigned char>(700, 0x42));
    ProbeRun run = RunProbe(root.path(), "u", "background");
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.has("first-play 1"));
    // The file is now accepted, which shows that the pause in the run before replaced the damaged
    // bytes.
    EXPECT_TRUE(RunProbe(root.path(), "u").has("first-play 0"));
}

TEST(Startup, RemovesTheTemporaryFilesOfInterruptedSaves) {
    TempDir root;
    const std::string self = root.path() + kSelf;
    // A leftover is recognised by the marker followed by six characters. It is looked for in the
    // game's own folder and in the folders directly below it.
    const std::vector<std::string> leftovers = {"save.dat.tessarion-tmp-a1B2c3",
                                                "builtin/save.dat.tessarion-tmp-Zz9Yy8",
                                                "Images/3.png.tessarion-tmp-000000"};
    // Near misses that must survive: five characters after the marker, no marker at all, nothing
    // after the marker, and a complete leftover name that lies one folder too deep.
    const std::vector<std::string> kept = {"save.dat.tessarion-tmp-short", "notes.tmp",
                                           "Images/mine.tessarion-tmp-",
                                           "builtin/deeper/x.tessarion-tmp-abcdef"};
    for (const std::string& name : leftovers) root.write(kSelf + name, "torn");
    for (const std::string& name : kept) root.write(kSelf + name, "someone else's");

    ASSERT_EQ(RunProbe(root.path(), "u").status, 0);
    for (const std::string& name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(self + name)) << name;
    }
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(self + name)) << name;
}

}  // namespace

// Every kind of file the game reads, replaced by something that is not a plain file of its
// kind: a FIFO (which blocks a reader that waits for a writer) and a link to /dev/zero
// (which never ends). The game, run as its own program, must walk past each with one log line
// naming the file. A hang is caught by the kill the command line puts on the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "CoreDriver.h"
#include "PackageFixtures.h"
#include "ShotRun.h"

namespace {

namespace fs = std::filesystem;

// Start, the more-games list, a game of the built-in package left half way (its save file
// and records), the package selection (installed catalogue, thumbnails) and the download
// centre (received catalogue, information pictures).
const char kVisitAll[] =
    "frames 3\\nexpect-scene CMainScene\\n"
    "tap 240 36\\nwait 0.2\\nexpect-scene CMoreScene\\nkey back\\nwait 0.2\\n"
    "tap 160 170\\nwait 0.2\\ntap 170 285\\nwait 0.2\\nexpect-scene CLevelScene\\n"
    "tap 160 85\\nwait 0.5\\nexpect-scene Mode1::CPlayScene\\nbackground\\nforeground\\n"
    "key back\\nwait 0.2\\nkey back\\nwait 0.2\\nexpect-scene CModeScene\\n"
    "tap 160 28\\nwait 0.2\\nexpect-scene CPackageScene\\n"
    "tap 53 403\\nwait 0.2\\nexpect-scene CShopScene\\n";

class SpecialFiles : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tessarion-special-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = std::string(pattern) + "/";
        self = root + "Brumo/" + driver::GameSettings().packageName + "/";
        const fixtures::Rgb teal{20, 140, 150};
        scenetest::WritePackageFiles(self, "Reef", 2, teal);
        const std::string reef = scenetest::PackageRecord("Reef", 2, 1);
        scenetest::WriteInstalledCatalogue(self, {reef});
        scenetest::WriteReceivedCatalogue(self, 1, {reef});
        scenetest::WriteProtectedText(
            self + "More/zzz.txt",
            "Info{\nversion=1\n}\nGames{\nicon=kite.jpg,name=Kite,url=x\n}\n");
        WriteBytes(self + "More/kite.jpg", scenetest::PlainJpeg(57, 57, teal));
        fs::create_directories(root + "private");
        WriteBytes(root + "private/options.dat", {1, 1});
        // One visit leaves the other state files behind: storage, records, a save.
        const ShotRun first = RunShot(root, kVisitAll);
        ASSERT_EQ(first.status, 0) << first.output;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // The one save file the first visit left in the built-in package's folder.
    std::string SaveFile() const {
        for (const auto& entry : fs::directory_iterator(self + "builtin")) {
            if (entry.path().extension() == ".sav") return entry.path().string();
        }
        return {};
    }

    std::string root;
    std::string self;
};

int LinesNaming(const std::string& output, const std::string& path) {
    std::istringstream lines(output);
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(path) != std::string::npos;
    return n;
}

enum class Special { kFifo, kFolder, kEndless };

// Makes the special file at path; what it is, for the trace.
std::string Make(Special special, const std::string& path) {
    switch (special) {
        case Special::kFifo:
            EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
            return "a FIFO";
        case Special::kFolder:
            EXPECT_EQ(::mkdir(path.c_str(), 0755), 0);
            return "a folder";
        case Special::kEndless:
            EXPECT_EQ(::symlink("/dev/zero", path.c_str()), 0);
            return "a link to /dev/zero";
    }
    return {};
}

struct Kind {
    const char* name;
    std::string path;  // below the storage root; "save" for the save file
    bool endless;      // also tried as a link to /dev/zero
};

TEST_F(SpecialFiles, EveryReadWalksPastAFifoOrAnEndlessFileWithOneLine) {
    const std::string selfPart = self.substr(root.size());
    const Kind kinds[] = {
        {"storage", selfPart + "save.dat", false},
        {"options", "private/options.dat", false},
        {"records", selfPart + "builtin/save.dat", false},
        {"save file", "save", false},
        {"installed catalogue", selfPart + "package.cpt", true},
        {"received catalogue", selfPart + "Info/remotepackage.txt.cpt", true},
        {"more-games list", selfPart + "More/zzz.txt.cpt", true},
        {"thumbnail", selfPart + "Reef/thumb.jpg.cpt", true},
        {"more-games icon", selfPart + "More/kite.jpg", true},
    };
    ASSERT_FALSE(SaveFile().empty());
    for (const Kind& kind : kinds) {
        const std::string path = kind.path == "save" ? SaveFile() : root + kind.path;
        // The records exist only after a win; the others are left by the first visit.
        const std::string keep = path + ".kept";
        std::error_code none;
        fs::rename(path, keep, none);
        for (const Special special : {Special::kFifo, Special::kFolder, Special::kEndless}) {
            if (special == Special::kEndless && !kind.endless) continue;
            SCOPED_TRACE(std::string(kind.name) + " as " + Make(special, path));
            const ShotRun run = RunShot(root, kVisitAll);
            EXPECT_EQ(run.status, 0) << run.output;
            // Each read says why it refused the file, in one line and nothing else; a save
            // over a folder fails on its own line.
            const int refusals = LinesNaming(run.output, path + " not read: ");
            EXPECT_GE(refusals, 1) << run.output;
            EXPECT_EQ(
                LinesNaming(run.output, path) - LinesNaming(run.output, "cannot write " + path),
                refusals)
                << run.output;
            EXPECT_EQ(run.output.find("9223372036854775807"), std::string::npos) << run.output;
            // A save over the special file replaces it; what is left is taken away.
            fs::remove_all(path);
        }
        fs::rename(keep, path, none);
    }
}

}  // namespace

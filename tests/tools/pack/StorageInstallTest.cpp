// Installing a made package in a storage folder: the catalogue, the files, replacing, and
// kills at every step of an install, each followed by what the next start runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "PackTestSupport.h"
#include "StorageInstall.h"
#include "TempDir.h"
#include "pictures/PackageData.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using photos::Rgb;

// Makes a package of count photos in one flat colour, at scale 1 alone. The count and the colour
// are what let the tests tell an old package from a new one.
pack::MadePackage made(const std::string& name, int count, Rgb colour) {
    std::vector<std::pair<std::string, pack::Bytes>> input;
    for (int i = 0; i < count; ++i) {
        photos::JpegSpec spec;
        spec.width = 320;
        spec.height = 300;
        spec.colour = [colour](int, int) { return colour; };
        input.emplace_back("p" + std::to_string(i) + ".jpg", photos::makeJpeg(spec));
    }
    packtest::Notices notices;
    pack::MadePackage out;
    std::string why;
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(pack::makePackageFromBytes(name, input, {1}, notices, out, why)) << why;
    return out;
}

// The installed packages of a storage folder.
CPackageData catalogueOf(const std::string& selfDir) {
    // Read afresh from disk on each call, so the tests see what a new start would see. The name is
    // given without the .cpt that the file carries.
    CPackageData catalogue;
    catalogue.LoadFromFile(selfDir + "package", false, false);
    return catalogue;
}

// Checks the folder holds exactly the package: count pictures of the colour, listed in the
// catalogue, and nothing an install leaves behind.
void expectInstalled(const std::string& selfDir, const std::string& name, int count, Rgb colour,
                     const std::string& what) {
    const CPackageData catalogue = catalogueOf(selfDir);
    const PackageInfo* info = catalogue.Find(name);
    ASSERT_NE(info, nullptr) << what;
    EXPECT_EQ(info->count, count) << what;
    EXPECT_FALSE(info->IsBuiltIn()) << what;
    std::vector<std::string> files;
    // Counting the files catches what the loop below would miss: pictures left over from a larger
    // package, or an information picture still inside the folder. A package of 3 must have 4
    // files.
    for (const auto& entry : fs::directory_iterator(selfDir + name))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files.size(), std::size_t(count) + 1) << what;  // and the thumbnail
    // Installed pictures are numbered from 1, unlike those of a made package, which are indexed
    // from 0.
    for (int i = 1; i <= count; ++i) {
        const plat::Image picture = packtest::openPicture(
            plat::FileUtils::getFileData(selfDir + name + "/" + std::to_string(i) + ".jpg.cpt"));
        // The size must hold before the pixel in the middle, at 150, 150, is read.
        ASSERT_EQ(picture.getWidth(), 300) << what << " picture " << i;
        EXPECT_TRUE(packtest::near(packtest::pixelAt(picture, 150, 150), colour)) << what;
    }
    EXPECT_TRUE(fs::is_regular_file(selfDir + name + "/thumb.jpg.cpt")) << what;
    EXPECT_TRUE(fs::is_regular_file(selfDir + "Info/" + name + ".jpg.cpt")) << what;
}

void expectNoLeftovers(const std::string& selfDir, const std::string& what) {
    // Both folders are searched because an install writes to both: the package and its catalogue
    // in the first, the information picture in the second.
    for (const std::string& folder : {selfDir, selfDir + "Info/"}) {
        // A storage folder without an installed package may have no Info folder yet.
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string file = entry.path().filename().string();
            EXPECT_NE(file.rfind(".pack-", 0), 0u) << what << ": " << file;
            EXPECT_FALSE(plat::isAtomicWriteLeftover(file)) << what << ": " << file;
        }
    }
}

constexpr Rgb kOld = {200, 40, 40};
constexpr Rgb kNew = {40, 60, 210};

TEST(StorageInstall, APackageIsListedBesideTheOthersAndReplacedOnlyWhenAsked) {
    TempDir dir;
    const std::string selfDir = dir.path();
    PackageInfo installed;
    std::string why;
    ASSERT_EQ(pack::installPackage(selfDir, made("Other", 1, kOld), 1, false, installed, why),
              pack::InstallOutcome::kInstalled)
        << why;
    ASSERT_EQ(pack::installPackage(selfDir, made("Trip", 2, kOld), 1, false, installed, why),
              pack::InstallOutcome::kInstalled)
        << why;
    EXPECT_EQ(installed.name, "Trip");
    EXPECT_EQ(installed.count, 2);

    // Without the replace flag, a package of the same name stops the install, and the folder must
    // still hold the two old pictures.
    EXPECT_EQ(pack::installPackage(selfDir, made("Trip", 3, kNew), 1, false, installed, why),
              pack::InstallOutcome::kExists);
    expectInstalled(selfDir, "Trip", 2, kOld, "kept without replace");

    ASSERT_EQ(pack::installPackage(selfDir, made("Trip", 3, kNew), 1, true, installed, why),
              pack::InstallOutcome::kInstalled)
        << why;
    expectInstalled(selfDir, "Trip", 3, kNew, "replaced");
    expectInstalled(selfDir, "Other", 1, kOld, "the other package");
    // Replacing updates the entry for "Trip" and does not add a second one, so two packages remain
    // after three successful installs.
    EXPECT_EQ(catalogueOf(selfDir).Size(), 2);
    expectNoLeftovers(selfDir, "after installs");

    // The package was made for scale 1 alone, so an install at scale 2 has no pictures to use and
    // must fail with the scale named.
    EXPECT_EQ(pack::installPackage(selfDir, made("Trip", 1, kNew), 2, true, installed, why),
              pack::InstallOutcome::kFailed);
    EXPECT_NE(why.find("scale 2"), std::string::npos) << why;
}

// The install runs in a child that dies at its step-th step of writing a file, as a kill
// would; false when it finished before that step.
bool installDyingAt(const std::string& selfDir, const pack::MadePackage& package, int step) {
    // A child process is used so that a death in the middle of an install ends the child and not
    // the test. The folder is on disk, so the parent can look at what was left.
    const pid_t child = fork();
    if (child == 0) {
        int steps = 0;
        plat::setAtomicWriteInterrupt([&](plat::AtomicWriteStep) {
            // _exit runs no destructors and no exit handlers, so nothing is tidied up, just as
            // after a kill. Returning false lets the write go on.
            if (++steps == step) _exit(9);
            return false;
        });
        PackageInfo installed;
        std::string why;
        // The exit code tells the parent what happened: 0 for a finished install, 1 for one that
        // failed by itself, 9 for a death at the chosen step.
        _exit(pack::installPackage(selfDir, package, 1, true, installed, why) ==
                      pack::InstallOutcome::kInstalled
                  ? 0
                  : 1);
    }
    int status = 0;
    // The parent must wait for the end of the child, or it would read the folder while the install
    // is still writing.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "the install failed on its own at step " << step;
    return WEXITSTATUS(status) == 9;
}

TEST(StorageInstall, AKillAtAnyStepLeavesTheOldPackageOrTheWholeNewOneAfterTheNextStart) {
    // Both packages are made once, before the loop, since packing does not depend on the step and
    // would slow each round.
    const pack::MadePackage oldPackage = made("Trip", 2, kOld);
    const pack::MadePackage newPackage = made("Trip", 3, kNew);
    int oldSeen = 0, newSeen = 0;
    // Each round starts from a fresh folder with the old package and dies one step later than the
    // last. The loop needs no step count: if an install has 10 steps, round 11 finishes
    // undisturbed and ends it.
    for (int step = 1;; ++step) {
        TempDir dir;
        const std::string selfDir = dir.path();
        PackageInfo installed;
        std::string why;
        ASSERT_EQ(pack::installPackage(selfDir, oldPackage, 1, false, installed, why),
                  pack::InstallOutcome::kInstalled);
        const bool died = installDyingAt(selfDir, newPackage, step);
        // Stands for the next start of the game. It has to run before the catalogue is read,
        // because a kill may leave the catalogue and the folder out of step.
        pack::finishInterruptedInstalls(selfDir);
        const std::string what = "killed at step " + std::to_string(step);
        const CPackageData catalogue = catalogueOf(selfDir);
        const PackageInfo* info = catalogue.Find("Trip");
        ASSERT_NE(info, nullptr) << what;
        // The old package has 2 pictures and the new one 3, so the count tells which one survived;
        // the full check then rules out a mixture of both.
        if (info->count == 2) {
            expectInstalled(selfDir, "Trip", 2, kOld, what);
            ++oldSeen;
        } else {
            expectInstalled(selfDir, "Trip", 3, kNew, what);
            ++newSeen;
        }
        expectNoLeftovers(selfDir, what);
        if (!died) break;
    }
    // Kills before the rename give the old state, those after it the new one.
    EXPECT_GT(oldSeen, 1);
    // The last round, which no kill interrupts, adds one to newSeen by itself. More than 1
    // therefore proves that at least one killed install was completed by the next start.
    EXPECT_GT(newSeen, 1);
}

TEST(StorageInstall, TheNextStartClearsAStagingFolderThatNeverGotItsJournal) {
    TempDir dir;
    fs::create_directories(dir.path() + ".pack-Trip.new");
    dir.write(".pack-Trip.new/1.jpg.cpt", std::string("half"));
    dir.write("package.cpt.tessarion-tmp-Ab12Cd", std::string("torn"));
    pack::finishInterruptedInstalls(dir.path());
    expectNoLeftovers(dir.path(), "after the start");
    // Clearing up must not turn the half-written folder into a package. There is no catalogue here
    // either, so the cleanup has to cope without one.
    EXPECT_FALSE(pack::packageExists(dir.path(), "Trip"));
}

}  // namespace

namespace {

// The moments between two renames of an install, which no file write marks, made by hand
// from a storage folder with the old package and one with the new.
enum class Moment { kBeforeSetAside, kSetAside, kRenamed, kInfoMoved };

void copyTree(const fs::path& from, const fs::path& to) {
    // fs::copy does not create missing parent folders. The same helper copies single files, such
    // as the catalogue.
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive);
}

TEST(StorageInstall, TheNextStartUndoesAnInstallBeforeItsRenameAndFinishesOneAfter) {
    // Two finished installs serve as stock: each case below is put together from copies of their
    // files, so neither is changed.
    TempDir oldDir, newDir;
    PackageInfo oldInfo, newInfo;
    std::string why;
    ASSERT_EQ(pack::installPackage(oldDir.path(), made("Trip", 2, kOld), 1, false, oldInfo, why),
              pack::InstallOutcome::kInstalled);
    ASSERT_EQ(pack::installPackage(newDir.path(), made("Trip", 3, kNew), 1, false, newInfo, why),
              pack::InstallOutcome::kInstalled);
    const struct {
        Moment moment;
        bool newExpected;
        const char* what;
    } cases[] = {
        {Moment::kBeforeSetAside, false, "staged, old folder in place"},
        {Moment::kSetAside, false, "staged, old folder set aside"},
        {Moment::kRenamed, true, "renamed, information picture inside"},
        {Moment::kInfoMoved, true, "renamed, information picture moved"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string self = dir.path();
        // In all four moments the catalogue still lists the old package, so finishing the install
        // must also bring in the new entry, which the journal holds.
        copyTree(oldDir.path() + "package.cpt", self + "package.cpt");
        copyTree(oldDir.path() + "Info", self + "Info");
        std::ostringstream journal;
        // The journal is the new package's catalogue record followed by a line break.
        journal << newInfo << "\n";
        dir.write(".pack-Trip.todo", journal.str());
        // The comparison relies on the order of the enum's values, which is the order in time:
        // from kRenamed on, the new folder has its final name, before that its staging name.
        const fs::path staged =
            c.moment >= Moment::kRenamed ? self + "Trip" : self + ".pack-Trip.new";
        copyTree(newDir.path() + "Trip", staged);
        // The information picture travels inside the new folder as info.jpg.cpt and is moved to
        // Info as a later step. In the last case it has already replaced the old one there.
        if (c.moment == Moment::kInfoMoved)
            fs::copy_file(newDir.path() + "Info/Trip.jpg.cpt", self + "Info/Trip.jpg.cpt",
                          fs::copy_options::overwrite_existing);
        else
            fs::copy_file(newDir.path() + "Info/Trip.jpg.cpt", staged / "info.jpg.cpt");
        // The old folder keeps its own name in the first case alone, where the new one is still
        // staged, so the two never share a path. In the other three it waits under .old.
        copyTree(oldDir.path() + "Trip",
                 c.moment == Moment::kBeforeSetAside ? self + "Trip" : self + ".pack-Trip.old");

        pack::finishInterruptedInstalls(self);
        // The rename to the final name decides: before it, the old package must come back, even
        // from .old; after it, the new one must be completed.
        if (c.newExpected) {
            expectInstalled(self, "Trip", 3, kNew, c.what);
        } else {
            expectInstalled(self, "Trip", 2, kOld, c.what);
        }
        expectNoLeftovers(self, c.what);
    }
}

}  // namespace

namespace {

// The desktop program finishes an install a kill interrupted before the game starts.
TEST(StorageInstall, TheDesktopProgramFinishesAnInterruptedInstallWhenItStarts) {
    // This runs the real program instead of calling the function, to show that its start includes
    // the cleanup.
    TempDir dir, newDir;
    const std::string storage = dir.path() + "storage/";
    // The game keeps its files in this folder below the one given with --storage; installPackage
    // creates it here. The journal's path further down repeats it and has to change with it.
    const std::string self = storage + "Brumo/com.tessarion.jigsaw/";
    PackageInfo oldInfo, newInfo;
    std::string why;
    ASSERT_EQ(pack::installPackage(self, made("Trip", 2, kOld), 1, false, oldInfo, why),
              pack::InstallOutcome::kInstalled);
    ASSERT_EQ(pack::installPackage(newDir.path(), made("Trip", 3, kNew), 1, false, newInfo, why),
              pack::InstallOutcome::kInstalled);
    // Killed right after the new folder was renamed into place.
    std::ostringstream journal;
    journal << newInfo << "\n";
    dir.write("storage/Brumo/com.tessarion.jigsaw/.pack-Trip.todo", journal.str());
    // The old folder has to move away first, or copying the new one to the same name would mix the
    // files of both.
    fs::rename(self + "Trip", self + ".pack-Trip.old");
    copyTree(newDir.path() + "Trip", self + "Trip");
    fs::copy_file(newDir.path() + "Info/Trip.jpg.cpt", self + "Trip/info.jpg.cpt");

    // TESSARION_DESKTOP is a string literal set by the build, joined to its neighbours by the
    // compiler. The dummy SDL drivers let the program run without a screen or sound, and its
    // settings and screenshot go to the temporary folder.
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME='" +
                                dir.path() + "config' '" TESSARION_DESKTOP "' --storage '" +
                                storage + "' --catalogue http://127.0.0.1:9/ --shot '" +
                                dir.path() + "start.png' --frames 3 " + ">/dev/null 2>&1";
    // system() returns after the program has ended, so the folder can be read right away. A result
    // of 0 means it exited normally after its 3 frames.
    ASSERT_EQ(std::system(command.c_str()), 0);
    expectInstalled(self, "Trip", 3, kNew, "after the desktop program started");
    expectNoLeftovers(self, "after the desktop program started");
}

}  // namespace

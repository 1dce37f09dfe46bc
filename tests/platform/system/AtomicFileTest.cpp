/*
 * Checks that an atomic write leaves either the whole old content or the whole new content under
 * the target name, and that temporary files of cut-off writes can be recognised and swept. The
 * tests stop a write at a chosen step through a global interrupt callback, then look at the names
 * and bytes in the folder itself. A second global callback, the observer, reports which paths were
 * replaced. Both callbacks stay set until cleared, so each test has to start without those of the
 * one before.
 */
#include "plat/system/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "FileBytes.h"

namespace {

// At each of these points the new data is still under a temporary name, so the old file must
// survive a stop at every one.
const plat::AtomicWriteStep kSteps[] = {
    plat::AtomicWriteStep::kCreated, plat::AtomicWriteStep::kHalfWritten,
    plat::AtomicWriteStep::kWritten, plat::AtomicWriteStep::kSynced};

class AtomicFile : public ::testing::Test {
protected:
    // A failed ASSERT leaves the test body early, so clearing the hooks at the end of a test would
    // not be enough; one observer also captures a local by reference.
    void TearDown() override {
        plat::setAtomicWriteInterrupt(nullptr);
        plat::setAtomicWriteObserver(nullptr);
    }
    TempDir dir;
    // Joining without a separator works because path() ends in a slash. dir must stay declared
    // above file, since members are initialised in that order.
    std::string file = dir.path() + "data.bin";
};

TEST_F(AtomicFile, WritesAndReplacesWithoutLeftovers) {
    ASSERT_TRUE(plat::writeFileAtomically(file, std::string("first version")));
    ASSERT_TRUE(plat::writeFileAtomically(file, std::string("second")));
    std::vector<unsigned char> bytes = ReadBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"data.bin"});
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    // Replacing a file applies the mode of the new write: the target goes from 0644 to 0600 and
    // does not keep its earlier permissions.
    ASSERT_TRUE(plat::writeFileAtomically(file, std::string("private"), 0600));
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(plat::writeFileAtomically(file, std::string()));
    EXPECT_TRUE(ReadBytes(file).empty());
}

TEST_F(AtomicFile, AKillAtAnyStepLeavesTheOldFile) {
    // The two texts differ in length and letter, so neither a partial write nor a mix can pass for
    // the 1000 old bytes.
    const std::string oldText(1000, 'o'), newText(3000, 'n');
    for (auto step : kSteps) {
        SCOPED_TRACE(static_cast<int>(step));
        ASSERT_TRUE(plat::writeFileAtomically(file, oldText));
        // Set only after the old text is in place, or that write would be stopped as well.
        // Returning true ends the write at that step.
        plat::setAtomicWriteInterrupt([step](plat::AtomicWriteStep at) { return at == step; });
        EXPECT_FALSE(plat::writeFileAtomically(file, newText));
        plat::setAtomicWriteInterrupt(nullptr);
        std::vector<unsigned char> bytes = ReadBytes(file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), oldText);
        // The interrupted temporary file is what a kill leaves behind; it is never the target.
        EXPECT_EQ(FilesIn(dir.path()).size(), 2u);
        // Clears the leftover of this pass, so that the next one again finds exactly two files:
        // data.bin and its own temporary file.
        for (const std::string& name : FilesIn(dir.path())) {
            if (name != "data.bin") std::filesystem::remove(dir.path() + name);
        }
    }
}

TEST_F(AtomicFile, AKillBeforeTheFirstWriteLeavesNoFile) {
    plat::setAtomicWriteInterrupt(
        [](plat::AtomicWriteStep at) { return at == plat::AtomicWriteStep::kWritten; });
    EXPECT_FALSE(plat::writeFileAtomically(file, std::string("new")));
    // With no older version to fall back on, the target name must stay absent, even though the
    // data was already written under the temporary name.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(AtomicFile, LeftoversOfKilledWritesAreRecognisedAndOnlyThoseRemoved) {
    plat::setAtomicWriteInterrupt(
        [](plat::AtomicWriteStep at) { return at == plat::AtomicWriteStep::kHalfWritten; });
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(plat::writeFileAtomically(file, std::string("new")));
    plat::setAtomicWriteInterrupt(nullptr);
    // Three stopped writes to one target leave three files, so each took a temporary name of its
    // own.
    ASSERT_EQ(FilesIn(dir.path()).size(), 3u);
    for (const std::string& name : FilesIn(dir.path())) {
        EXPECT_TRUE(plat::isAtomicWriteLeftover(name)) << name;
    }

    // Each name misses the leftover pattern in one way: no mark, a different mark, five or seven
    // characters after it where six are needed, a dot among the six, or no target name in front.
    const char* others[] = {"data.bin",
                            "data.bin.tmp-abcdef",
                            "data.bin.tessarion-tmp-abcde",
                            "data.bin.tessarion-tmp-abcdefg",
                            "data.bin.tessarion-tmp-ab.def",
                            ".tessarion-tmp-abcdef"};
    for (const char* name : others) {
        EXPECT_FALSE(plat::isAtomicWriteLeftover(name)) << name;
        dir.write(name, std::string("keep"));
    }
    // This name does fit the pattern, so only its being a folder keeps it from removal.
    std::filesystem::create_directories(dir.path() + "folder.tessarion-tmp-abcdef");

    EXPECT_EQ(plat::removeAtomicWriteLeftovers(dir.path()), 3);
    // The listing includes folders: 6 kept files and 1 folder make 7.
    EXPECT_EQ(FilesIn(dir.path()).size(), std::size(others) + 1) << "a folder is never removed";
    EXPECT_EQ(plat::removeAtomicWriteLeftovers(dir.path() + "missing"), 0);
}

TEST_F(AtomicFile, FailuresLeaveNothingBehind) {
    EXPECT_FALSE(plat::writeFileAtomically(dir.path() + "no/such/folder/x", std::string("a")));
    EXPECT_FALSE(plat::writeFileAtomically("", std::string("a")));
    EXPECT_FALSE(plat::writeFileAtomically(dir.path(), std::string("a")));
    std::filesystem::create_directories(dir.path() + "taken");
    EXPECT_FALSE(plat::writeFileAtomically(dir.path() + "taken", std::string("a")))
        << "a folder in the way is not replaced";
    // Only the folder made by the test is left. A write that fails cleans up after itself, unlike
    // an interrupted one, which leaves its temporary file.
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"taken"});
}

// The browser host saves its storage when told of a write: a write it is not told of would
// be lost on reload, one it is told of that did not happen would save a stale folder.
TEST_F(AtomicFile, OnlyReplacedFilesReachTheObserver) {
    std::vector<std::string> seen;
    plat::setAtomicWriteObserver([&seen](const std::string& path) { seen.push_back(path); });
    ASSERT_TRUE(plat::writeFileAtomically(file, std::string("kept")));
    EXPECT_FALSE(plat::writeFileAtomically(dir.path() + "no/such/folder/x", std::string("a")));
    plat::setAtomicWriteInterrupt(
        [](plat::AtomicWriteStep at) { return at == plat::AtomicWriteStep::kSynced; });
    EXPECT_FALSE(plat::writeFileAtomically(file, std::string("killed before the rename")));
    // Of three writes only the first is reported. The last was stopped with its data synced but
    // not yet renamed, so the target had not changed.
    EXPECT_EQ(seen, std::vector<std::string>{file});

    plat::setAtomicWriteObserver(nullptr);
    // Without this the next write would still be stopped at kSynced.
    plat::setAtomicWriteInterrupt(nullptr);
    EXPECT_TRUE(plat::writeFileAtomically(file, std::string("unobserved")));
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace

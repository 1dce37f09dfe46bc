/*
 * Checks that an atomic write leaves the target with either its whole old content or its whole new
 * content. The writer consults an interrupt hook at each step, and a hook that returns true
 * abandons the write there as a kill would. The tests then look at both the target and the folder,
 * since a stray temporary file is part of the result. The hook stays set until it is cleared, so
 * every test must leave it empty.
 */
#include "foundation/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "FileBytes.h"

namespace {

const fund::AtomicWriteStep kSteps[] = {
    fund::AtomicWriteStep::kCreated, fund::AtomicWriteStep::kHalfWritten,
    fund::AtomicWriteStep::kWritten, fund::AtomicWriteStep::kSynced};

class AtomicFile : public ::testing::Test {
protected:
    // Runs even when a failed ASSERT leaves a test early, so a hook cannot stay behind and break
    // the next test.
    void TearDown() override { fund::SetAtomicWriteInterrupt(nullptr); }
    TempDir dir;
    // Built from dir, so it must be declared after it.
    std::string file = dir.path() + "data.bin";
};

TEST_F(AtomicFile, WritesAndReplacesWithoutLeftovers) {
    ASSERT_TRUE(fund::WriteFileAtomically(file, std::string("first version")));
    ASSERT_TRUE(fund::WriteFileAtomically(file, std::string("second")));
    std::vector<unsigned char> bytes = ReadBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"data.bin"});
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits. Other users must be able to read the finished file,
    // whatever mode its temporary file was created with.
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    // Empty content is a valid write: the file stays and is cut to length zero.
    ASSERT_TRUE(fund::WriteFileAtomically(file, std::string()));
    EXPECT_TRUE(ReadBytes(file).empty());
}

TEST_F(AtomicFile, AKillAtAnyStepLeavesTheOldFile) {
    // The texts differ in both letter and length, so a partial or mixed file cannot pass for the
    // old one.
    const std::string oldText(1000, 'o'), newText(3000, 'n');
    // Even after the last step, kSynced, the old file is expected, so the target is replaced only
    // after all four.
    for (auto step : kSteps) {
        SCOPED_TRACE(static_cast<int>(step));
        ASSERT_TRUE(fund::WriteFileAtomically(file, oldText));
        fund::SetAtomicWriteInterrupt([step](fund::AtomicWriteStep at) { return at == step; });
        EXPECT_FALSE(fund::WriteFileAtomically(file, newText));
        fund::SetAtomicWriteInterrupt(nullptr);
        std::vector<unsigned char> bytes = ReadBytes(file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), oldText);
        // The interrupted temporary file is what a kill leaves behind; it is never the target.
        EXPECT_EQ(FilesIn(dir.path()).size(), 2u);
        for (const std::string& name : FilesIn(dir.path())) {
            // Clears the leftover, so that the next step finds exactly two files again.
            if (name != "data.bin") std::filesystem::remove(dir.path() + name);
        }
    }
}

TEST_F(AtomicFile, AKillBeforeTheFirstWriteLeavesNoFile) {
    fund::SetAtomicWriteInterrupt(
        [](fund::AtomicWriteStep at) { return at == fund::AtomicWriteStep::kWritten; });
    // With no earlier file, an interrupted write must not make the target appear at all.
    EXPECT_FALSE(fund::WriteFileAtomically(file, std::string("new")));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(AtomicFile, FailuresLeaveNothingBehind) {
    // A missing parent folder, an empty path and a path that names a folder are each refused, and
    // the final listing shows that no temporary file was left by any of them.
    EXPECT_FALSE(fund::WriteFileAtomically(dir.path() + "no/such/folder/x", std::string("a")));
    EXPECT_FALSE(fund::WriteFileAtomically("", std::string("a")));
    EXPECT_FALSE(fund::WriteFileAtomically(dir.path(), std::string("a")));
    std::filesystem::create_directories(dir.path() + "taken");
    EXPECT_FALSE(fund::WriteFileAtomically(dir.path() + "taken", std::string("a")))
        << "a folder in the way is not replaced";
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"taken"});
}

}  // namespace

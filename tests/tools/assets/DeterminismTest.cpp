/*
 * Runs the asset tool as a child process and examines the folders it fills. Two runs must give the
 * same names and bytes as each other, with the build's copy matching too, and a run with a blocked
 * output must fail without leaving temporary files. filesBelow supplies sorted relative names, so
 * trees in different places can be compared.
 */
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

extern char** environ;

using namespace restest;
namespace fs = std::filesystem;

namespace {

int runTool(const std::string& outDir) {
    const char* argv[] = {ASSETS_TOOL, outDir.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, ASSETS_TOOL, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    // Waits for the end, so the output can be read once this returns; a tool killed by a signal
    // gives -1.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> filesBelow(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) names.push_back(fs::relative(e.path(), root).string());
    // Directory iteration has no fixed order, so unsorted lists of equal trees could differ.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(DeterminismTest, TwoRunsWriteIdenticalFiles) {
    const fs::path base =
        fs::temp_directory_path() / ("tessarion-assets-" + std::to_string(getpid()));
    const fs::path first = base / "first", second = base / "second";
    ASSERT_EQ(runTool(first.string()), 0);
    ASSERT_EQ(runTool(second.string()), 0);
    const auto names = filesBelow(first);
    EXPECT_EQ(names, filesBelow(second));
    // Two empty folders would also match, so a minimum number of files is required.
    EXPECT_GT(names.size(), 100u);
    for (const auto& name : names)
        EXPECT_TRUE(readFile((first / name).string()) == readFile((second / name).string()))
            << name << " differs between runs";
    // The build's own resources came from the same program and must match as well (other
    // parts of the build may add files of their own there).
    for (const auto& name : names)
        EXPECT_TRUE(readFile((first / name).string()) ==
                    readFile((fs::path(TESSARION_RESOURCE_DIR) / name).string()))
            << name << " differs from the build's copy";
    fs::remove_all(base);
}

TEST(DeterminismTest, AFileThatCannotBeWrittenFailsTheRunAndLeavesNoTemporaryFile) {
    const fs::path out =
        fs::temp_directory_path() / ("tessarion-assets-blocked-" + std::to_string(getpid()));
    // A folder where the atlas picture goes: it cannot be renamed over.
    fs::create_directories(out / "normal" / "main.png" / "in-the-way");
    // A tool that could not start would pass here with -1; the main.plist check below shows that
    // it ran.
    EXPECT_NE(runTool(out.string()), 0);
    for (const auto& name : filesBelow(out)) {
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tessarion-tmp-"), std::string::npos) << name;
    }
    EXPECT_FALSE(readFile((out / "normal" / "main.plist").string()).empty())
        << "the other files are still written";
    fs::remove_all(out);
}

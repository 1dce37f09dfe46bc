/*
 * Checks where a host keeps its data and settings, how folder names are normalised, and how the
 * user id is created, reused and repaired. The path tests change environment variables through a
 * scope guard, so each leaves the process environment as it found it. The id tests run in
 * temporary folders and compare the returned id with the file that keeps it.
 */
#include "HostPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "FileBytes.h"
#include "ZipFixtures.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. Only the pointer to the name is kept, so
    // the name must outlive the object, as the literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        // Copied, because the text getenv points to may change with the setenv below.
        if (hadOld_) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again rather than set to "", which is a different
        // state.
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    bool hadOld_;
    std::string old_;
};

TEST(HostPaths, FollowTheXdgVariablesWithHomeFallbacks) {
    ScopedEnv home("HOME", "/home/ann");
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/data");
        ScopedEnv config("XDG_CONFIG_HOME", "/srv/conf/");
        const auto paths = hostkit::defaultHostPaths();
        EXPECT_EQ(paths.storageRoot, "/srv/data/tessarion/");
        EXPECT_EQ(paths.configDir, "/srv/conf/tessarion/");
    }
    // Unset, empty and relative values all lead to the fallback below HOME. The cast gives the
    // list one element type, as a bare nullptr beside string literals would not.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv data("XDG_DATA_HOME", unusable);
        ScopedEnv config("XDG_CONFIG_HOME", unusable);
        const auto paths = hostkit::defaultHostPaths();
        EXPECT_EQ(paths.storageRoot, "/home/ann/.local/share/tessarion/");
        EXPECT_EQ(paths.configDir, "/home/ann/.config/tessarion/");
    }
}

TEST(HostPaths, FolderNamesAreAbsoluteWithATrailingSlash) {
    EXPECT_EQ(hostkit::asFolder("/a/b"), "/a/b/");
    EXPECT_EQ(hostkit::asFolder("/a/./b/../c/"), "/a/c/");
    // An empty name stays empty and does not turn into the current folder.
    EXPECT_EQ(hostkit::asFolder(""), "");
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(hostkit::asFolder("store"), cwd + "/store/");
}

TEST(UserId, IsMadeOnceAndKept) {
    TempDir dir;
    const std::string config = dir.path() + "conf/tessarion/";
    // The folder does not exist yet, so the first call has to create it as well as the file.
    const std::string id = hostkit::loadOrCreateUserId(config);
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The file ends in a newline that is not part of the returned id: 33 bytes for 32 digits.
    EXPECT_EQ(readFile(config + "user-id"), id + "\n");
    EXPECT_EQ(hostkit::loadOrCreateUserId(config), id);

    TempDir other;
    // A second folder gets another id, so the id cannot be a fixed property of the machine.
    EXPECT_NE(hostkit::loadOrCreateUserId(other.path()), id);
}

TEST(UserId, AnUnusableFileIsReplaced) {
    TempDir dir;
    // Empty, too short, and the right length with the wrong characters. Each round overwrites the
    // valid id the round before left behind.
    for (const char* content : {"", "short\n", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\n"}) {
        std::ofstream(dir.path() + "user-id") << content;
        const std::string id = hostkit::loadOrCreateUserId(dir.path());
        EXPECT_EQ(id.size(), 32u) << content;
        EXPECT_EQ(readFile(dir.path() + "user-id"), id + "\n") << content;
    }
}

TEST(UserId, IsKeptPrivateAndInterruptedWritesAreSweptAway) {
    TempDir dir;
    // The sweep covers leftovers of other files in the folder too, such as "options". A name with
    // nothing after "tmp-" does not fit the pattern and must stay.
    dir.write("user-id.tessarion-tmp-abc123", "half an id");
    dir.write("options.tessarion-tmp-Zz9yX8", "half the options");
    dir.write("notes.tessarion-tmp-", "not a writer's file");
    dir.write("notes.txt", "kept");
    const std::string id = hostkit::loadOrCreateUserId(dir.path());
    ASSERT_EQ(id.size(), 32u);
    std::vector<std::string> names = FilesIn(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>({"notes.tessarion-tmp-", "notes.txt", "user-id"}));
    EXPECT_EQ(
        std::filesystem::status(dir.path() + "user-id").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Also when the id is only read.
    dir.write("user-id.tessarion-tmp-def456", "another half");
    // A valid id is found at once here, yet the sweep must still run.
    EXPECT_EQ(hostkit::loadOrCreateUserId(dir.path()), id);
    EXPECT_FALSE(exists(dir.path() + "user-id.tessarion-tmp-def456"));
}

}  // namespace

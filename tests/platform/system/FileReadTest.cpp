/*
 * Checks a size-bounded read of whole files through one table of paths and expected outcomes.
 * Regular files within the bound are read, a path that leads nowhere counts as missing without a
 * log line, and the rest is refused with one line that names the path and the reason.
 */
#include "plat/system/FileRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LogCapture.h"
#include "TempDir.h"

namespace {

using plat::FileReadResult;

TEST(FileRead, ReadsRegularFilesUpToTheBoundAndRefusesEverythingElseWithOneLine) {
    TempDir dir;
    const std::string ten = dir.write("ten.bin", std::string("0123456789"));
    const std::string empty = dir.write("empty.bin", std::string());
    const std::string fifo = dir.path() + "fifo";
    // Opening a pipe that has no writer normally blocks, so a reader that opened it plainly would
    // hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string endless = dir.path() + "endless";
    ASSERT_EQ(::symlink("/dev/zero", endless.c_str()), 0);
    const std::string folder = dir.path() + "folder";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);

    struct Case {
        std::string path;
        std::size_t bound;
        FileReadResult result;
        std::size_t size;
        const char* why;  // in the line of a refusal
    };
    // The bound is inclusive: ten bytes pass with a bound of 10 and are refused with 9. The device
    // gets a bound of 1 << 30, so its kind and not its size has to refuse it.
    const Case cases[] = {
        {ten, 10, FileReadResult::kRead, 10, ""},
        {ten, 100, FileReadResult::kRead, 10, ""},
        {ten, 9, FileReadResult::kRefused, 0, "10 bytes"},
        {empty, 10, FileReadResult::kRead, 0, ""},
        {dir.path() + "missing", 10, FileReadResult::kMissing, 0, ""},
        {dir.path() + "missing/below", 10, FileReadResult::kMissing, 0, ""},
        {"", 10, FileReadResult::kMissing, 0, ""},
        {fifo, 10, FileReadResult::kRefused, 0, "a pipe"},
        {endless, 1u << 30, FileReadResult::kRefused, 0, "a device"},
        {folder, 10, FileReadResult::kRefused, 0, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " within " + std::to_string(c.bound));
        LogCapture log;
        // Starts with three bytes, so a size of 0 proves that old content is dropped on a missing
        // or refused file too.
        std::vector<unsigned char> bytes{1, 2, 3};
        EXPECT_EQ(plat::readWholeFile(c.path, c.bound, bytes, "test"), c.result);
        EXPECT_EQ(bytes.size(), c.size);
        if (c.result == FileReadResult::kRefused) {
            EXPECT_TRUE(log.isOneLine("test", {c.path, c.why})) << log.all();
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.all();
        }
    }
}

}  // namespace

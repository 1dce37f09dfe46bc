#include "ZipUnpack.h"

#include <gtest/gtest.h>

#include "ZipFixtures.h"

namespace {

TEST(ZipUnpack, EntryNamesThatWouldLeaveTheFolderAreUnsafe) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"zzz.txt.cpt", true},   {"Info/remotepackage.txt", true},
        {"a/b/c/", true},        {"..data", true},
        {"a..b/c", true},        {"./a", true},
        {"..", false},           {"../evil", false},
        {"a/../../evil", false}, {"a/..", false},
        {"/etc/passwd", false},  {"..\\evil", false},
        {"a\\b", false},         {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(hostkit::isSafeEntryName(c.name), c.safe) << c.name;
}

TEST(ZipUnpack, UnpacksEntriesWithTheirPathsBesideTheArchive) {
    TempDir dir;
    const std::string big(300000, 'x');
    makeZip(dir.path() + "more.zip",
            {{"zzz.txt.cpt", "catalogue"}, {"icons/", ""}, {"icons/a/1.png", big}, {"b.txt", ""}});
    ASSERT_TRUE(hostkit::unpackZip(dir.path() + "more.zip", dir.path()));
    EXPECT_EQ(readFile(dir.path() + "zzz.txt.cpt"), "catalogue");
    EXPECT_EQ(readFile(dir.path() + "icons/a/1.png"), big);
    EXPECT_TRUE(exists(dir.path() + "b.txt"));
    EXPECT_EQ(readFile(dir.path() + "b.txt"), "");
    // Files replace older ones and leave no temporary names behind.
    makeZip(dir.path() + "more.zip", {{"zzz.txt.cpt", "newer"}});
    ASSERT_TRUE(hostkit::unpackZip(dir.path() + "more.zip", dir.path()));
    EXPECT_EQ(readFile(dir.path() + "zzz.txt.cpt"), "newer");
    int names = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++names;
    }
    EXPECT_EQ(names, 4);  // more.zip, zzz.txt.cpt, icons, b.txt
}

TEST(ZipUnpack, RefusesAHostileArchiveWholeWithNothingWritten) {
    const std::vector<std::string> hostile = {"../evil.txt", "sub/../../evil.txt",
                                              "/tmp/hostkit-evil.txt", "..\\evil.txt"};
    for (const std::string& bad : hostile) {
        TempDir outer;
        const std::string folder = outer.path() + "pkg/";
        std::filesystem::create_directory(folder);
        makeZip(folder + "p.zip", {{"good.txt", "fine"}, {bad, "gotcha"}, {"later.txt", "x"}});
        EXPECT_FALSE(hostkit::unpackZip(folder + "p.zip", folder)) << bad;
        EXPECT_FALSE(exists(folder + "good.txt")) << bad;
        EXPECT_FALSE(exists(folder + "later.txt")) << bad;
        EXPECT_FALSE(exists(outer.path() + "evil.txt")) << bad;
        EXPECT_FALSE(exists("/tmp/hostkit-evil.txt")) << bad;
    }
}

TEST(ZipUnpack, RefusesWhatIsNoArchive) {
    TempDir dir;
    std::ofstream(dir.path() + "junk.zip") << "PK\x03\x04 this is not really a zip";
    EXPECT_FALSE(hostkit::unpackZip(dir.path() + "junk.zip", dir.path()));
    EXPECT_FALSE(hostkit::unpackZip(dir.path() + "missing.zip", dir.path()));
    const std::string whole = zipBytes({{"a.txt", std::string(5000, 'a')}});
    std::ofstream(dir.path() + "cut.zip", std::ios::binary) << whole.substr(0, whole.size() / 2);
    EXPECT_FALSE(hostkit::unpackZip(dir.path() + "cut.zip", dir.path()));
    EXPECT_FALSE(exists(dir.path() + "a.txt"));
}

}  // namespace

/*
 * Checks that unpacking an archive is all or nothing: the target folder gains every entry or stays
 * as it was, with no staging folder left beside it. Most tests build a small archive in memory,
 * unpack it next to a folder that already holds files, and compare listings from before and after.
 * The same rules are checked for unpackZip, which does the work in one call, and for ZipUnpacker,
 * which spreads it over steps with a byte budget. Failures are also expected to log one line with
 * the archive and the reason.
 */
#include "ZipUnpack.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FileBytes.h"
#include "LogCapture.h"
#include "ZipFixtures.h"

namespace {

namespace fs = std::filesystem;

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
    // Only a whole component ".." is refused, so "..data" and "a..b/c" pass. "a/.." is refused
    // although it would stay inside the folder, and a backslash is refused wherever it stands.
    for (const auto& c : cases) EXPECT_EQ(hostkit::isSafeEntryName(c.name), c.safe) << c.name;
}

TEST(ZipUnpack, UnpacksEntriesWithTheirPathsBesideTheArchive) {
    TempDir dir;
    const std::string big(300000, 'x');
    // "icons/" is an entry for a folder, while icons/a has none of its own and must be created for
    // the file in it.
    makeZip(dir.path() + "more.zip",
            {{"zzz.txt.cpt", "catalogue"}, {"icons/", ""}, {"icons/a/1.png", big}, {"b.txt", ""}});
    ASSERT_TRUE(hostkit::unpackZip(dir.path() + "more.zip", dir.path()));
    EXPECT_EQ(readFile(dir.path() + "zzz.txt.cpt"), "catalogue");
    EXPECT_EQ(readFile(dir.path() + "icons/a/1.png"), big);
    // readFile gives "" for a missing file too, so the existence of the empty file needs its own
    // check.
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
    // Only top-level names are counted. icons and b.txt come from the first unpack, which the
    // second must not remove.
    EXPECT_EQ(names, 4);  // more.zip, zzz.txt.cpt, icons, b.txt
}

TEST(ZipUnpack, RefusesAHostileArchiveWholeWithNothingWritten) {
    const std::vector<std::string> hostile = {"../evil.txt", "sub/../../evil.txt",
                                              "/tmp/hostkit-evil.txt", "..\\evil.txt"};
    for (const std::string& bad : hostile) {
        TempDir outer;
        const std::string folder = outer.path() + "pkg/";
        std::filesystem::create_directory(folder);
        // The bad name stands between two good ones. Neither good.txt before it nor later.txt
        // after it may appear, so all names must be accepted before anything reaches the folder.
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
    // Starts with the signature of a zip entry but holds no archive structure behind it.
    std::ofstream(dir.path() + "junk.zip") << "PK\x03\x04 this is not really a zip";
    EXPECT_FALSE(hostkit::unpackZip(dir.path() + "junk.zip", dir.path()));
    EXPECT_FALSE(hostkit::unpackZip(dir.path() + "missing.zip", dir.path()));
    const std::string whole = zipBytes({{"a.txt", std::string(5000, 'a')}});
    // A zip keeps its directory at the end, so the first half has lost it although the data of
    // a.txt starts out intact.
    std::ofstream(dir.path() + "cut.zip", std::ios::binary) << whole.substr(0, whole.size() / 2);
    EXPECT_FALSE(hostkit::unpackZip(dir.path() + "cut.zip", dir.path()));
    EXPECT_FALSE(exists(dir.path() + "a.txt"));
}

// Every path below folder: folders end in "/", files show their content after "=" (or
// its size, when it is long).
std::vector<std::string> tree(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().lexically_relative(folder).string();
        // Folders are not read; they are marked by the slash alone.
        const std::string content = e.is_directory() ? "" : readFile(e.path());
        // Short files read like "a.txt=new a" and long ones like "big.txt=300000 bytes", which
        // keeps failure messages readable. Up to 63 bytes the content is shown, so a change of
        // equal length in a longer file goes unseen.
        paths.push_back(e.is_directory() ? name + "/"
                        : content.size() < 64
                            ? name + "=" + content
                            : name + "=" + std::to_string(content.size()) + " bytes");
    }
    // Directory iteration has no fixed order, so lists are comparable only once sorted.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> sortedFilesIn(const std::string& folder) {
    // The names include folders and those starting with a dot, so a forgotten staging folder would
    // show up in this list.
    std::vector<std::string> names = FilesIn(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// Text that does not shrink to nothing when compressed.
std::string mixedText(std::size_t size) {
    std::string text;
    // The fixed seed gives the same text in each run, beginning with "u". The higher bits are used
    // because the low ones of such a generator repeat quickly.
    unsigned state = 7;
    while (text.size() < size) {
        state = state * 1103515245u + 12345u;
        text += static_cast<char>('a' + (state >> 16) % 26);
    }
    return text;
}

// A package folder that already holds files, with room beside it for an archive.
struct FilledFolder {
    // Runs after the members below are initialised. outer must stay declared before folder, whose
    // initialiser uses its path.
    FilledFolder() {
        outer.write("pkg/a.txt", "old a");
        outer.write("pkg/z/inner.txt", "inner");
    }
    TempDir outer;
    const std::string folder = outer.path() + "pkg/";
    // Written in the format and the sorted order of tree(), so the two can be compared directly.
    const std::vector<std::string> before = {"a.txt=old a", "z/", "z/inner.txt=inner"};
};

TEST(ZipUnpack, ANormalArchiveJoinsWhatTheFolderHolds) {
    FilledFolder f;
    LogCapture log;
    const std::string archive = f.outer.write(
        "p.zip", zipBytes({{"a.txt", "new a"}, {"z/new.txt", "n"}, {"icons/1.png", "png"}}));
    ASSERT_TRUE(hostkit::unpackZip(archive, f.folder));
    EXPECT_EQ(tree(f.folder), std::vector<std::string>({"a.txt=new a", "icons/", "icons/1.png=png",
                                                        "z/", "z/inner.txt=inner", "z/new.txt=n"}));
    // The staging folder is made beside the target, so leftovers have to be looked for in the
    // parent.
    EXPECT_EQ(sortedFilesIn(f.outer.path()), std::vector<std::string>({"p.zip", "pkg"}));
    EXPECT_TRUE(log.take().empty());
}

TEST(ZipUnpack, TheStagingFolderOfAKilledUnpackGoesWithTheNextUnpack) {
    FilledFolder f;
    // A staging name is a dot, the target's name, ".tessarion-unpack-" and six characters. The
    // next two differ in one part each, the target's name and the length of the ending, and must
    // survive.
    f.outer.write(".pkg.tessarion-unpack-Ab12Cd/new/a.txt", "torn");
    f.outer.write(".other.tessarion-unpack-Ab12Cd/new/a.txt", "another target's");
    f.outer.write(".pkg.tessarion-unpack-long-name/x", "not a staging folder");
    const std::string archive = f.outer.write("p.zip", zipBytes({{"a.txt", "new a"}}));
    ASSERT_TRUE(hostkit::unpackZip(archive, f.folder));
    EXPECT_EQ(sortedFilesIn(f.outer.path()),
              std::vector<std::string>({".other.tessarion-unpack-Ab12Cd",
                                        ".pkg.tessarion-unpack-long-name", "p.zip", "pkg"}));
}

TEST(ZipUnpack, AnArchiveThatFailsLeavesTheFolderAsItWas) {
    // At most 1048576 unpacked bytes and 4 entries for every case below.
    const hostkit::UnpackLimits limits{1 << 20, 4};
    const std::string zeros(2 << 20, '\0');
    std::string lying = zipBytes({{"a.txt", "new a"}, {"zeros.bin", zeros}});
    // The header now claims 1000 bytes for 2 MiB of zeros, so a check of the claimed sizes passes
    // and only counting what is really unpacked can stop it.
    claimUnpackedSize(lying, "zeros.bin", 1000);
    std::string corrupt = zipBytes({{"a.txt", "new a"}, {"b.txt", mixedText(100000)}});
    // The damage sits in the second entry, so a.txt has already unpacked well when the failure is
    // found, and still must not replace the old one.
    corruptEntryData(corrupt, "b.txt");
    const struct {
        const char* what;
        std::string zip;
        const char* reason;  // part of the logged line
    } cases[] = {
        {"bomb", zipBytes({{"a.txt", "new a"}, {"zeros.bin", zeros}}), "more than 1048576 bytes"},
        {"bomb with headers that lie", lying, "more than 1048576 bytes"},
        {"too many entries",
         zipBytes({{"a.txt", "new a"}, {"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}}), "more than 4"},
        {"corrupt entry after a good one", corrupt, "\"b.txt\""},
        {"file where a folder is", zipBytes({{"a.txt", "new a"}, {"m.txt", "m"}, {"z", "file"}}),
         "is a folder"},
        {"folder where a file is", zipBytes({{"0.txt", "zero"}, {"a.txt/b", "b"}}),
         "is not a folder"},
    };
    for (const auto& c : cases) {
        // A fresh folder and log for each case, so one failure cannot spill into the next.
        FilledFolder f;
        LogCapture log;
        const std::string archive = f.outer.write("p.zip", c.zip);
        EXPECT_FALSE(hostkit::unpackZip(archive, f.folder, limits)) << c.what;
        // In the two clashes of file and folder an unobstructed entry comes first, m.txt or 0.txt.
        // It too must be absent afterwards.
        EXPECT_EQ(tree(f.folder), f.before) << c.what;
        // Nor is anything left beside the folder.
        EXPECT_EQ(sortedFilesIn(f.outer.path()), std::vector<std::string>({"p.zip", "pkg"}))
            << c.what;
        const std::vector<std::string> lines = log.take();
        EXPECT_EQ(lines.size(), 1u) << c.what;
        // The count above is only expected, not asserted, so the loop goes on after a mismatch and
        // an empty list must not be read.
        const std::string line = lines.empty() ? "" : lines.front();
        EXPECT_NE(line.find(archive), std::string::npos) << c.what << ": " << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << c.what << ": " << line;
    }
}

TEST(ZipUnpack, LimitsAllowExactlyTheirSize) {
    const std::string body(1000, 'b');
    // The two bodies make 2000 bytes, and the folder "b/" counts as an entry, which makes three.
    const std::string honest = zipBytes({{"a", body}, {"b/", ""}, {"b/c", body}});
    std::string lying = honest;
    // Both files now claim one byte. The archive must still unpack at a limit of 2000 and fail at
    // 1999, so the real bytes decide and a false claim alone is no reason to refuse.
    claimUnpackedSize(lying, "a", 1);
    claimUnpackedSize(lying, "b/c", 1);
    const struct {
        // Refers to the strings above, which live as long as the table.
        const std::string& zip;
        hostkit::UnpackLimits limits;
        bool unpacked;
    } cases[] = {
        {honest, {2000, 3}, true}, {honest, {1999, 3}, false}, {honest, {2000, 2}, false},
        {lying, {2000, 3}, true},  {lying, {1999, 3}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TempDir dir;
        const std::string archive = dir.write("p.zip", cases[i].zip);
        // The target "out" does not exist beforehand and is given without a trailing slash.
        EXPECT_EQ(hostkit::unpackZip(archive, dir.path() + "out", cases[i].limits),
                  cases[i].unpacked)
            << i;
        // After a refusal the file is missing, which readFile also returns as "".
        EXPECT_EQ(readFile(dir.path() + "out/b/c"), cases[i].unpacked ? body : "") << i;
    }
}

// Runs an unpack in steps of budget bytes; the folder's tree after every step but the last
// goes into during, and the number of steps into steps.
hostkit::ZipUnpacker::State unpackInSteps(hostkit::ZipUnpacker& unpacker, std::size_t budget,
                                          const std::string& folder,
                                          std::vector<std::vector<std::string>>& during,
                                          int& steps) {
    using State = hostkit::ZipUnpacker::State;
    State state = State::kRunning;
    // steps starts at 1 and grows after each running step, so it ends as the number of calls, the
    // final one included, and during holds one tree fewer. The loop has no limit of its own and
    // relies on the unpacker to finish or fail.
    for (steps = 1; (state = unpacker.step(budget)) == State::kRunning; ++steps) {
        during.push_back(tree(folder));
    }
    return state;
}

TEST(ZipUnpack, InStepsTheFolderChangesOnlyWithTheLastStep) {
    using State = hostkit::ZipUnpacker::State;
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"a.txt", "new a"},
        {"z/new.txt", mixedText(200000)},
        {"icons/", ""},
        {"icons/1.png", mixedText(150000)}};
    FilledFolder whole;
    // The one-call unpack supplies the result that the stepwise one is compared with.
    ASSERT_TRUE(hostkit::unpackZip(whole.outer.write("p.zip", zipBytes(entries)), whole.folder));

    FilledFolder f;
    LogCapture log;
    hostkit::ZipUnpacker unpacker(f.outer.write("p.zip", zipBytes(entries)), f.folder);
    std::vector<std::vector<std::string>> during;
    int steps = 0;
    EXPECT_EQ(unpackInSteps(unpacker, 16 * 1024, f.folder, during, steps), State::kDone);
    // The two texts hold 350000 bytes, and 350000 / 16384 rounds down to 21. Fewer steps would
    // mean that some step went over its budget.
    EXPECT_GE(steps, 350000 / (16 * 1024));
    // No step but the last may show in the folder, so files are prepared elsewhere and moved in
    // together at the end.
    for (const auto& seen : during) EXPECT_EQ(seen, f.before);
    EXPECT_EQ(tree(f.folder), tree(whole.folder));
    EXPECT_EQ(sortedFilesIn(f.outer.path()), std::vector<std::string>({"p.zip", "pkg"}));
    // Stepping again after the end is allowed and repeats the result.
    EXPECT_EQ(unpacker.step(1), State::kDone);
    EXPECT_TRUE(log.take().empty());
}

TEST(ZipUnpack, AnUnpackDroppedBetweenStepsLeavesNothing) {
    FilledFolder f;
    const std::string archive =
        f.outer.write("p.zip", zipBytes({{"a.txt", "new a"}, {"big.txt", mixedText(300000)}}));
    {
        hostkit::ZipUnpacker unpacker(archive, f.folder);
        // Four steps of 4096 bytes cover at most 16384 of more than 300000, so the unpack is
        // certainly unfinished when the scope ends and the destructor has to clean up.
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(unpacker.step(4096), hostkit::ZipUnpacker::State::kRunning);
        }
    }
    EXPECT_EQ(tree(f.folder), f.before);
    EXPECT_EQ(sortedFilesIn(f.outer.path()), std::vector<std::string>({"p.zip", "pkg"}));
}

TEST(ZipUnpack, InStepsALyingArchiveFailsAsSoonAsItPassesTheLimit) {
    const hostkit::UnpackLimits limits{1 << 20, 4};
    const std::size_t budget = 64 * 1024;
    std::string lying = zipBytes({{"a.txt", "new a"}, {"zeros.bin", std::string(8 << 20, '\0')}});
    claimUnpackedSize(lying, "zeros.bin", 1000);
    FilledFolder f;
    LogCapture log;
    hostkit::ZipUnpacker unpacker(f.outer.write("p.zip", lying), f.folder, limits);
    std::vector<std::vector<std::string>> during;
    int steps = 0;
    EXPECT_EQ(unpackInSteps(unpacker, budget, f.folder, during, steps),
              hostkit::ZipUnpacker::State::kFailed);
    // Opening, the limit's worth of steps and the one that passes it; not the 8 MB.
    EXPECT_LE(steps, int(limits.maxTotalBytes / budget) + 3);
    EXPECT_EQ(tree(f.folder), f.before);
    EXPECT_EQ(sortedFilesIn(f.outer.path()), std::vector<std::string>({"p.zip", "pkg"}));
    const std::vector<std::string> lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("more than 1048576 bytes"), std::string::npos) << lines[0];
}

TEST(ZipUnpack, ALinkedFolderInTheTargetIsNotFollowed) {
    TempDir outer;
    outer.write("elsewhere/keep.txt", "keep");
    outer.write("pkg/a.txt", "old a");
    // The link leads out of pkg, so writing icons/1.png through it would put the file into
    // elsewhere although its entry name is harmless.
    fs::create_directory_symlink(outer.path() + "elsewhere", outer.path() + "pkg/icons");
    const std::string archive =
        outer.write("p.zip", zipBytes({{"a.txt", "new a"}, {"icons/1.png", "png"}}));
    EXPECT_FALSE(hostkit::unpackZip(archive, outer.path() + "pkg"));
    EXPECT_EQ(tree(outer.path() + "elsewhere"), std::vector<std::string>({"keep.txt=keep"}));
    // a.txt comes first and has nothing in its way, but the refusal covers the whole archive.
    EXPECT_EQ(readFile(outer.path() + "pkg/a.txt"), "old a");
}

}  // namespace

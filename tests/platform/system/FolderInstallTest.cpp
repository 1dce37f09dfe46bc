/*
 * Checks that a staged folder replaces an installed one without losing files that only the old one
 * had, and that an install cut off part-way is finished or undone at the next start. Each test
 * lays out a folder state on disk, makes the call and compares the whole tree as a map, so a stray
 * entry fails as surely as a wrong text.
 */
#include "plat/system/FolderInstall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "LogCapture.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every file below folder as name -> text; folders as name -> "/".
std::map<std::string, std::string> Tree(const std::string& folder) {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    // A folder that cannot be opened sets ec, which ends the loop at once and gives an empty map.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; ++it) {
        // Names are relative, so the expected maps hold wherever the temporary folder lies.
        const std::string name = it->path().lexically_relative(folder).string();
        if (it->is_directory()) {
            tree[name] = "/";
            continue;
        }
        std::ifstream in(it->path());
        // The empty braces make an end-of-stream iterator, so the file is taken whole, line breaks
        // included.
        tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return tree;
}

using Files = std::map<std::string, std::string>;

// save.dat is the file an update does not bring: it must be carried from the old folder into the
// new one.
const Files kOld = {{"Reef", "/"}, {"Reef/1.jpg.cpt", "old 1"}, {"Reef/save.dat", "records"}};
const Files kNew = {{"Reef", "/"},
                    {"Reef/1.jpg.cpt", "new 1"},
                    {"Reef/thumb.jpg.cpt", "thumb"},
                    {"Reef/save.dat", "records"}};

TEST(FolderInstall, TheNewFolderGoesInWholeAndKeepsTheOldFilesItLacks) {
    TempDir dir;
    dir.write("Reef/1.jpg.cpt", "old 1");
    dir.write("Reef/save.dat", "records");
    dir.write("staged/1.jpg.cpt", "new 1");
    dir.write("staged/thumb.jpg.cpt", "thumb");
    ASSERT_TRUE(plat::installFolder(dir.path() + "staged", dir.path() + "Reef"));
    // The tree starts above both folders, so this also proves that the staged folder is gone and
    // no working folder stays.
    EXPECT_EQ(Tree(dir.path()), kNew);
}

// The folder as a kill leaves it after each step of an install; the next start must leave
// the old folder or the new one, whole, and nothing else.
TEST(FolderInstall, TheNextStartFinishesOrUndoesAnInstallKilledAtAnyStep) {
    struct Step {
        const char* name;
        Files files;
        // A reference is enough because it is bound to kOld or kNew, which outlive the table.
        const Files& after;
    };
    // What is on disk decides the outcome. A ready new folder is put in place, whether the old one
    // still has its name or is already aside. If the new one already has the name, the one aside
    // is dropped; if only the one aside exists, it gets its name back. A half-made unpack folder
    // or a partial download is thrown away.
    const Step steps[] = {
        {"while the old files were linked in",
         {{"Reef/1.jpg.cpt", "old 1"},
          {"Reef/save.dat", "records"},
          {".Reef.zip.tessarion-unpack-Ab12Cd/new/Reef/1.jpg.cpt", "new 1"}},
         kOld},
        {"once the new folder was ready",
         {{"Reef/1.jpg.cpt", "old 1"},
          {"Reef/save.dat", "records"},
          {".Reef.tessarion-new/1.jpg.cpt", "new 1"},
          {".Reef.tessarion-new/thumb.jpg.cpt", "thumb"},
          {".Reef.tessarion-new/save.dat", "records"}},
         kNew},
        {"with the old folder aside",
         {{".Reef.tessarion-old/1.jpg.cpt", "old 1"},
          {".Reef.tessarion-old/save.dat", "records"},
          {".Reef.tessarion-new/1.jpg.cpt", "new 1"},
          {".Reef.tessarion-new/thumb.jpg.cpt", "thumb"},
          {".Reef.tessarion-new/save.dat", "records"}},
         kNew},
        {"before the old folder was removed",
         {{".Reef.tessarion-old/1.jpg.cpt", "old 1"},
          {".Reef.tessarion-old/save.dat", "records"},
          {"Reef/1.jpg.cpt", "new 1"},
          {"Reef/thumb.jpg.cpt", "thumb"},
          {"Reef/save.dat", "records"}},
         kNew},
        {"with only the old folder aside",
         {{".Reef.tessarion-old/1.jpg.cpt", "old 1"}, {".Reef.tessarion-old/save.dat", "records"}},
         kOld},
        {"during the download",
         {{"Reef/1.jpg.cpt", "old 1"}, {"Reef/save.dat", "records"}, {"Reef.zip.part", "PK"}},
         kOld},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        TempDir dir;
        for (const auto& [name, text] : step.files) dir.write(name, text);
        EXPECT_GT(plat::finishInterruptedInstalls(dir.path()), 0);
        EXPECT_EQ(Tree(dir.path()), step.after);
        // The second run returning 0 shows that mending is complete after one start and can be
        // repeated without further change.
        EXPECT_EQ(plat::finishInterruptedInstalls(dir.path()), 0) << "nothing left to mend";
    }
}

TEST(FolderInstall, AFolderThatCannotBeReadyLeavesTheOldOneWithALine) {
    TempDir dir;
    dir.write("Reef/1.jpg.cpt", "old 1");
    LogCapture log;
    EXPECT_FALSE(plat::installFolder(dir.path() + "missing", dir.path() + "Reef"));
    EXPECT_TRUE(log.isOneLine("install", {dir.path() + "Reef"})) << log.all();
    // The failed install must not have moved the old folder aside. The extra parentheses keep the
    // commas within the braces from splitting the macro's arguments.
    EXPECT_EQ(Tree(dir.path()), (Files{{"Reef", "/"}, {"Reef/1.jpg.cpt", "old 1"}}));
}

}  // namespace

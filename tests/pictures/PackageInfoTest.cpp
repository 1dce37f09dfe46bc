/*
 * Checks a single package description: reading it from a catalogue line, refusing bad ones, and
 * deriving its paths, titles and download address. A line goes through CRecord into
 * LoadFromRecord, whose result says whether the package can be used. The location then decides
 * whether names point into the resources or into the storage folder. Counting and checking depend
 * on which protected pictures exist, so the tests lay out files before they load or check a
 * package.
 */
#include "pictures/PackageInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "FileBytes.h"
#include "foundation/Ini.h"
#include "plat/system/FileUtils.h"
#include "shell/Enviroment.h"
#include "shell/Server.h"

namespace {

// The environment and the resource root are pointed at a new temporary folder for each test, so
// pictures written by one test cannot change the counts in another.
class PackageInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        CEnviroment::Instance()->Init(dir.path().c_str(), "com.brumo.jigsaw", "user");
        selfDir = CEnviroment::Instance()->GetSelfStorageDir();
        std::filesystem::create_directories(selfDir);
        std::filesystem::create_directories(dir.path() + "res/normal");
        plat::FileUtils::setResourceRoot(dir.path() + "res/");
        plat::FileUtils::setResourceDirectory("normal/");
    }
    // Protected pictures of an installed package, by number.
    void installPictures(const std::string& name, std::initializer_list<int> numbers) {
        // The numbers are given one by one so that a test can leave gaps. One byte per file is
        // enough, because counting goes by the presence of the file and not by its content.
        std::filesystem::create_directories(selfDir + name);
        for (int i : numbers)
            WriteBytes(selfDir + name + "/" + std::to_string(i) + ".jpg.cpt", {1});
    }
    // Loads a package from one catalogue line.
    bool load(const std::string& line, PackageInfo& info) {
        CRecord record(line);
        return info.LoadFromRecord(&record);
    }

    TempDir dir;
    std::string selfDir;
};

TEST_F(PackageInfoTest, Defaults) {
    PackageInfo info;
    // An untouched PackageInfo is built in. A test that fills the fields by hand must clear the
    // location to get an installed package.
    EXPECT_EQ(info.location, "memory");
    EXPECT_TRUE(info.IsBuiltIn());
    EXPECT_FALSE(info.IsInner());
    EXPECT_EQ(info.count, 0);
}

TEST_F(PackageInfoTest, RecordsFromACatalogue) {
    // Picture 13 is left out on purpose. Counting goes up from 1 and stops at the first gap, so 14
    // is not reached and the result is 12.
    installPictures("Animals", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14});
    struct Case {
        const char* line;
        bool valid;
        int count;
    };
    // A positive count is believed without looking at the disk: 24 stays 24 although 13 pictures
    // exist. Zero or no count at all makes the loader count the files, and finding none refuses
    // the package. A count above 256 is cut to 256, while a negative one is refused rather than
    // counted.
    const Case cases[] = {
        {"id=3,name=Animals,count=24,version=2,price=1,location=,url=", true, 24},
        {"name=Animals,count=0,location=", true, 12},
        {"name=Animals,location=", true, 12},
        {"name=Empty,count=0,location=", false, 0},
        {"name=Big,count=300,location=", true, 256},
        {"name=Neg,count=-3,location=", false, -3},
        {"id=1,count=5,location=", false, 5},
        {"name=,count=5", false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PackageInfo info;
        EXPECT_EQ(load(c.line, info), c.valid);
        // The count is compared only for accepted lines, so nothing here fixes what a refused
        // package holds.
        if (c.valid) {
            EXPECT_EQ(info.count, c.count);
        }
    }
    PackageInfo full;
    ASSERT_TRUE(load("id=3,name=Animals,count=24,version=2,price=1,location=,url=", full));
    EXPECT_EQ(full.id, 3);
    EXPECT_EQ(full.version, 2);
    EXPECT_EQ(full.price, 1);
    EXPECT_FALSE(full.IsBuiltIn()) << "an empty location means installed";
    PackageInfo noLocation;
    // A line without a location gives an installed package, although the default of a fresh
    // PackageInfo is "memory".
    ASSERT_TRUE(load("name=Animals,count=2", noLocation));
    EXPECT_FALSE(noLocation.IsBuiltIn());
}

TEST_F(PackageInfoTest, NamesThatLeaveTheirFolderAreRefused) {
    // Pictures where a traversing name would find them, so only the name check can refuse.
    installPictures("x", {1});
    // Covers the parent and current folder, an absolute path, and both kinds of slash anywhere in
    // the name, the end included.
    const char* names[] = {"../x", "..", ".", "a/b", "/etc", "..\\x", "a\\b", "x/"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        PackageInfo info;
        EXPECT_FALSE(load(std::string("name=") + name + ",count=3,location=", info));
        // With a count of 3 the files need not be looked at, while 0 sends the loader to the disk.
        // The name must be refused on both ways.
        EXPECT_FALSE(load(std::string("name=") + name + ",count=0,location=", info));
    }
    // Dots alone are no reason to refuse: only the whole names "." and ".." are special, so "a..b"
    // and "..." pass.
    for (const char* fine : {"x", "a..b", "...", "@More Puzzles", "Sea Life"}) {
        SCOPED_TRACE(fine);
        PackageInfo info;
        EXPECT_TRUE(load(std::string("name=") + fine + ",count=3", info));
    }
}

TEST_F(PackageInfoTest, PathsOfBuiltInAndInstalledPackages) {
    PackageInfo builtIn;
    ASSERT_TRUE(load("name=builtin,count=20,location=memory", builtIn));
    EXPECT_EQ(builtIn.GetDirName(), "builtin");
    // Pictures of a built-in package have relative names that are looked up in the resources, but
    // its records go to the storage folder like those of an installed one.
    EXPECT_EQ(builtIn.GetSaveDirName(), selfDir + "builtin");
    EXPECT_EQ(builtIn.GetRecordFile(), selfDir + "builtin/save.dat");
    EXPECT_EQ(builtIn.GetFileName(7), "builtin/7.jpg");
    EXPECT_EQ(builtIn.GetThumb(), "builtin/thumb.jpg");
    EXPECT_EQ(builtIn.GetInfoImage(), "Info/builtin.jpg");

    PackageInfo installed;
    ASSERT_TRUE(load("name=Animals,count=24,location=", installed));
    EXPECT_EQ(installed.GetDirName(), selfDir + "Animals");
    EXPECT_EQ(installed.GetFileName(12), selfDir + "Animals/12.jpg");
    EXPECT_EQ(installed.GetThumb(), selfDir + "Animals/thumb.jpg");
    EXPECT_EQ(installed.GetRecordFile(), selfDir + "Animals/save.dat");
    EXPECT_EQ(installed.GetInfoImage(), "Info/Animals.jpg") << "no downloaded picture yet";
    std::filesystem::create_directories(selfDir + "Info");
    // The info picture is looked up at the time of the call: the same object answers with the
    // storage path as soon as the protected file exists. The name it returns leaves out ".cpt".
    WriteBytes(selfDir + "Info/Animals.jpg.cpt", {1});
    EXPECT_EQ(installed.GetInfoImage(), selfDir + "Info/Animals.jpg");
}

TEST_F(PackageInfoTest, TitlesAndInnerEntries) {
    PackageInfo animals;
    ASSERT_TRUE(load("name=Animals,count=24", animals));
    EXPECT_EQ(animals.GetTitle(), "Animals(24)");
    PackageInfo more;
    ASSERT_TRUE(load("name=@More Puzzles,count=1", more));
    // The leading "@" marks an inner entry. Its title drops the mark and carries no count, and the
    // thumbnail and the info picture are one and the same file.
    EXPECT_TRUE(more.IsInner());
    EXPECT_EQ(more.GetTitle(), "More Puzzles");
    EXPECT_EQ(more.GetThumb(), "More Puzzles.png");
    EXPECT_EQ(more.GetInfoImage(), "More Puzzles.png");
}

TEST_F(PackageInfoTest, CheckAndCalcCountLookAtProtectedPictures) {
    installPictures("Part", {1, 2, 4});
    WriteBytes(selfDir + "Part/3.jpg", {1});  // a plain picture does not count
    PackageInfo info;
    info.name = "Part";
    info.location = "";
    // Pictures 1, 2 and 4 are protected but 3 is not, so with a count of 4 the package is only
    // partly there. Check gives 0 when nothing is found, 1 when something is missing, and 2 when
    // all pictures and the thumbnail exist.
    info.count = 4;
    EXPECT_EQ(info.Check(), 1);
    info.count = 2;
    EXPECT_EQ(info.Check(), 1) << "every picture, but no thumbnail";
    WriteBytes(selfDir + "Part/thumb.jpg.cpt", {1});
    EXPECT_EQ(info.Check(), 2);
    // Counts 1 and 2 and stops at 3, which exists only as a plain file. Picture 4 behind the gap
    // is not counted.
    info.CalcCount();
    EXPECT_EQ(info.count, 2);
    info.name = "None";
    info.count = 3;
    EXPECT_EQ(info.Check(), 0);

    // Built-in pictures are resources.
    std::filesystem::create_directories(dir.path() + "res/normal/builtin");
    for (int i = 1; i <= 3; ++i) {
        WriteBytes(dir.path() + "res/normal/builtin/" + std::to_string(i) + ".jpg.cpt", {1});
    }
    WriteBytes(dir.path() + "res/normal/builtin/thumb.jpg.cpt", {1});
    PackageInfo builtIn;
    // The location keeps its default "memory", which is what sends CalcCount and Check to the
    // resource folder.
    builtIn.name = "builtin";
    builtIn.CalcCount();
    EXPECT_EQ(builtIn.count, 3);
    EXPECT_EQ(builtIn.Check(), 2);
}

TEST_F(PackageInfoTest, UrlAndRecordLine) {
    // This screen size is what gives scale=2 in the address expected below.
    CEnviroment::Instance()->SetScreenSize(640, 960);
    SetCatalogueUrl("http://cat.example/");
    PackageInfo info;
    ASSERT_TRUE(load("id=9,name=Animals,count=24,version=3,price=0,location=,url=", info));
    EXPECT_EQ(
        info.GetUrl(),
        "http://cat.example/jigsaw/file.php?name=Animals&app=com.brumo.jigsaw&scale=2&os=android");
    // An address of the package's own is used as it stands, with none of the request parameters
    // added.
    info.url = "http://mirror/animals.zip";
    EXPECT_EQ(info.GetUrl(), "http://mirror/animals.zip");

    std::ostringstream line;
    line << info;
    EXPECT_EQ(
        line.str(),
        "\tid=9,name=Animals,count=24,version=3,price=0,location=,url=http://mirror/animals.zip");
    PackageInfo again;
    // The line is loaded exactly as written, so the reader has to accept the leading tab that the
    // writer puts before the first key.
    ASSERT_TRUE(load(line.str(), again));
    EXPECT_EQ(again.url, info.url);
    EXPECT_EQ(again.count, 24);
    // The catalogue address is shared by the whole process, so it is put back for the tests that
    // run afterwards.
    SetCatalogueUrl(TESSARION_CATALOGUE_URL);
}

}  // namespace

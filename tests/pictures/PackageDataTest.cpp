/*
 * Checks the package catalogues from sealed file to list and back. Catalogue text is sealed into a
 * temporary folder, read by CPackageData::LoadFromFile and compared by order, count and version,
 * and the save tests open the written container again. The local and remote catalogues take no
 * path: they are reached through Instance() and find their files under the resource and storage
 * folders set up here. A test must therefore write those files before it first asks for the
 * instance.
 */
#include "pictures/PackageData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FileBytes.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "pictures/DownloadMgr.h"
#include "pictures/LocalPackageData.h"
#include "pictures/RemotePackageData.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Runtime.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"

namespace {

// The catalogues are made once per game, so each test has a platform and a game of its own.
class PackageDataTest : public ::testing::Test {
protected:
    // Init has to come before GetSelfStorageDir, because the storage folder is derived from the
    // temporary path given to it. The two Info folders must exist before a test writes a remote
    // catalogue into them.
    void SetUp() override {
        plat::FileUtils::setPopupNotify(false);
        CEnviroment::Instance()->Init(dir.path().c_str(), "com.brumo.jigsaw", "user");
        selfDir = CEnviroment::Instance()->GetSelfStorageDir();
        std::filesystem::create_directories(selfDir + "Info");
        std::filesystem::create_directories(dir.path() + "res/normal/Info");
        plat::FileUtils::setResourceRoot(dir.path() + "res/");
        plat::FileUtils::setResourceDirectory("normal/");
    }
    // A protected catalogue at path (".cpt" appended).
    static void WriteCatalogue(const std::string& path, const std::string& text) {
        // Callers pass the path without the extension, the same form that LoadFromFile takes, so
        // "cat.txt" here lands in "cat.txt.cpt" and is still loaded as "cat.txt".
        WriteBytes(path + ".cpt", Crypt::SealContainer(text, Crypt::ContainerKey()));
    }
    std::string Resource(const std::string& name) const {
        return dir.path() + "res/normal/" + name;
    }
    // The position of the walk lives in the catalogue itself, so this moves it: First starts again
    // from the front and Next steps until it gives null.
    static std::vector<std::string> Names(CPackageData& data) {
        std::vector<std::string> names;
        for (const PackageInfo* p = data.First(); p; p = data.Next()) names.push_back(p->name);
        return names;
    }
    // The empty default location makes an installed package. A fresh PackageInfo says "memory" and
    // would count as built in, which SaveText leaves out.
    static PackageInfo Package(const std::string& name, int version, const char* location = "") {
        PackageInfo info;
        info.name = name;
        info.version = version;
        info.count = 4;
        info.location = location;
        return info;
    }

    // Members are built in this order and destroyed in reverse, so the platform is there before
    // the game and outlives it.
    plat::Runtime platform;
    CGameWorld world;
    TempDir dir;
    // Ends with a separator, since file names are appended to it directly.
    std::string selfDir;
};

TEST_F(PackageDataTest, LoadKeepsFileOrderSkipsInvalidAndFilters) {
    // Of the five records, three survive: the nameless one is refused, and so is Empty, whose
    // count of 0 finds no pictures to count.
    WriteCatalogue(Resource("cat.txt"),
                   "Info{\nversion=5\n}\nPackage{\n"
                   "name=Animals,count=24,location=\n"
                   "count=3,location=memory\n"  // no name
                   "name=builtin,count=20,location=memory\n"
                   "name=Empty,count=0,location=\n"  // no pictures anywhere
                   "name=Animals,count=12,version=2,location=\n"
                   "}\n");
    CPackageData all;
    // The second argument keeps only built-in packages and the third asks for the version from the
    // Info block.
    EXPECT_EQ(all.LoadFromFile("cat.txt", false, true), 3);
    // Loading appends records as they come, so a repeated name stays twice. Add behaves
    // differently and replaces by name.
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Animals", "builtin", "Animals"}));
    EXPECT_EQ(all.GetVersion(), 5);
    EXPECT_EQ(all.Find("Animals")->count, 24) << "the first of two same names";

    CPackageData builtIn;
    EXPECT_EQ(builtIn.LoadFromFile("cat.txt", true, false), 1);
    EXPECT_EQ(Names(builtIn), std::vector<std::string>{"builtin"});
    EXPECT_EQ(builtIn.GetVersion(), 0) << "version not asked for";

    CPackageData missing;
    // A file that is not there gives an empty catalogue and a count of 0, not an error the caller
    // has to handle.
    EXPECT_EQ(missing.LoadFromFile(selfDir + "nothing", false, true), 0);
    EXPECT_EQ(missing.Size(), 0);
    EXPECT_EQ(missing.First(), nullptr);
}

TEST_F(PackageDataTest, GetResultByNameAndVersion) {
    CPackageData local;
    local.Add(Package("Animals", 2));
    struct Case {
        const char* name;
        int version;
        int result;
    };
    // The result is 0 for the same name and version, 1 for a name the catalogue lacks, and 2 for a
    // known name with a different version. Older and newer are not told apart: against a stored
    // version 2, both 3 and 0 give 2. Names are compared with case, so "animals" is unknown.
    const Case cases[] = {{"Animals", 3, 2},
                          {"Animals", 2, 0},
                          {"Animals", 0, 2},
                          {"Flowers", 2, 1},
                          {"animals", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" v") + std::to_string(c.version));
        EXPECT_EQ(local.GetResult(Package(c.name, c.version)), c.result);
    }
}

TEST_F(PackageDataTest, AddReplacesByNameDelRemovesTheFirst) {
    CPackageData data;
    data.Add(Package("A", 1));
    data.Add(Package("B", 1));
    PackageInfo newer = Package("A", 7);
    newer.count = 30;
    // The replacement takes over the old record's place, so A stays ahead of B instead of moving
    // to the end.
    data.Add(newer);
    EXPECT_EQ(Names(data), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(data.Find("A")->version, 7);
    EXPECT_EQ(data.Find("A")->count, 30);
    // Del compares names alone: version 0 is passed while the stored record has version 7. A name
    // that is not found, like Z below, changes nothing.
    data.Del(Package("A", 0));
    EXPECT_EQ(Names(data), std::vector<std::string>{"B"});
    data.Del(Package("Z", 0));
    EXPECT_EQ(data.Size(), 1);
    // Next past the end stays null.
    ASSERT_NE(data.First(), nullptr);
    // One record is left, so First already stands on the last one and this step goes past the end.
    // The second call shows that the walk does not wrap round to the front.
    EXPECT_EQ(data.Next(), nullptr);
    EXPECT_EQ(data.Next(), nullptr);
    data.Reset();
    EXPECT_EQ(data.Size(), 0);
}

TEST_F(PackageDataTest, SaveWritesOnlyInstalledPackagesAndReadsBack) {
    CPackageData data;
    data.Add(Package("builtin", 1, "memory"));
    data.Add(Package("@More Puzzles", 0));
    PackageInfo animals = Package("Animals", 3);
    animals.id = 9;
    animals.price = 1;
    animals.url = "http://mirror/a.zip";
    data.Add(animals);
    data.Add(Package("Sea Life", 1));
    // Four packages went in and two come out: the "memory" one and the one whose name begins with
    // "@" are left out. Empty fields are still written with their key.
    EXPECT_EQ(data.SaveText(),
              "Package {\n"
              "\tid=9,name=Animals,count=4,version=3,price=1,location=,url=http://mirror/a.zip\n"
              "\tid=0,name=Sea Life,count=4,version=1,price=0,location=,url=\n"
              "}\n");

    ASSERT_TRUE(data.SaveToFile(selfDir + "package"));
    EXPECT_FALSE(std::filesystem::exists(selfDir + "package")) << "only the protected form";
    std::vector<unsigned char> bytes = ReadBytes(selfDir + "package.cpt");
    // Opens the container in place: from here on, bytes holds the plain text instead of the sealed
    // form.
    ASSERT_TRUE(Crypt::OpenContainer(bytes, Crypt::ContainerKey()));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data.SaveText());

    CPackageData back;
    EXPECT_EQ(back.LoadFromFile(selfDir + "package", false, true), 2);
    EXPECT_EQ(back.Find("Animals")->url, "http://mirror/a.zip");
    EXPECT_EQ(back.Find("Animals")->version, 3);
    EXPECT_FALSE(back.Find("Animals")->IsBuiltIn());
}

TEST_F(PackageDataTest, LocalCatalogueIsBuiltInThenInstalled) {
    WriteCatalogue(Resource("package.txt"),
                   "Info{\nversion=1\n}\nPackage{\nname=builtin,count=20,location=memory\n}\n");
    WriteCatalogue(selfDir + "package", "Package {\n\tname=Animals,count=24,location=\n}\n");
    // Both files have to be in place by now, because the first call to Instance loads them.
    // Built-in packages come from the resource and go in front, then the installed ones from the
    // storage folder.
    CPackageData* local = CLocalPackageData::Instance();
    EXPECT_EQ(Names(*local), (std::vector<std::string>{"builtin", "Animals"}));
    EXPECT_TRUE(std::filesystem::is_directory(selfDir + "builtin")) << "its records' folder";

    local->Add(Package("Flowers", 2));
    ASSERT_TRUE(CLocalPackageData::Save());
    CPackageData saved;
    // The built-in package is in the shared list but not in the saved file, so 2 comes back rather
    // than 3. Reading it in again from the resource therefore makes no duplicate.
    EXPECT_EQ(saved.LoadFromFile(selfDir + "package", false, false), 2);
    EXPECT_EQ(Names(saved), (std::vector<std::string>{"Animals", "Flowers"}));
}

TEST_F(PackageDataTest, RemoteCatalogueReceivedFallbackAndFailedDownload) {
    WriteCatalogue(Resource("Info/remotepackage.txt"),
                   "Info{\nversion=4\n}\nPackage{\n"
                   "name=builtin,count=20,location=memory\nname=Shipped,count=8,location=\n}\n");
    WriteCatalogue(selfDir + "Info/remotepackage.txt",
                   "Info{\nversion=9\n}\nPackage{\nname=Animals,count=24,location=\n}\n");
    CRemotePackageData* remote = CRemotePackageData::Instance();
    CPackageData* data = remote->GetData();
    // The received list is taken whole, and from the shipped one only the "memory" records are
    // added, so Shipped is missing. The version is also the received 9, not the shipped 4.
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Animals", "builtin"}))
        << "the server's list plus the shipped built-in packages";
    EXPECT_EQ(data->GetVersion(), 9);
    const std::string url = remote->GetRequestUrl();
    EXPECT_NE(url.find("jigsaw/jigsaw.php?app=com.brumo.jigsaw&scale=1&os=android&version=9"),
              std::string::npos)
        << url;
    // Creating the catalogue has already registered one callback for this address. The test plays
    // the download manager's part by calling OnComplete itself.
    EXPECT_EQ(CDownloadMgr::Instance()->CountCallBacks(url), 1u);

    // A received catalogue without one valid record: the shipped one, version included.
    WriteCatalogue(selfDir + "Info/remotepackage.txt",
                   "Info{\nversion=11\n}\nPackage{\nname=,count=3\n}\n");
    // The file on disk has changed by now, but a failed download does not make the catalogue read
    // it. The callback stays registered, so the success reported next still arrives.
    CDownloadMgr::Instance()->OnComplete(url, false);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Animals", "builtin"})) << "kept on failure";
    // Success reads the file again. Its only record has an empty name, which leaves nothing valid,
    // so the complete shipped list replaces the old one, Shipped included, with version 4 and not
    // 11. The same CPackageData object is refilled, so data stays usable.
    CDownloadMgr::Instance()->OnComplete(url, true);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"builtin", "Shipped"}));
    EXPECT_EQ(data->GetVersion(), 4);
}

}  // namespace

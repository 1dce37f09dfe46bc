// The content tessarion-assets draws for the catalogue server, read the way the game reads
// it once the archives are unpacked: containers, JPEG pictures and record text.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "TempDir.h"
#include "ZipFixtures.h"
#include "ZipUnpack.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/Ini.h"
#include "pictures/PackageInfo.h"
#include "plat/media/Image.h"

// The system leaves this declaration to the program. runAssets passes it on so that the tool runs
// in the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The scale is put straight behind the folder, which therefore has to end in a slash: scale 2 and
// more/more.zip give 2/more/more.zip below it.
std::string served(int scale, const std::string& name) {
    return std::string(TESSARION_SERVER_DIR) + std::to_string(scale) + "/" + name;
}

// The target name must end in a slash too, because callers append file names to what comes back. A
// failed unpacking is reported here but does not stop the test; the checks on the files then fail
// as well.
std::string unpack(const TempDir& dir, const std::string& archive, const std::string& into) {
    EXPECT_TRUE(hostkit::unpackZip(archive, dir.path() + into)) << archive;
    return dir.path() + into;
}

// Opens a protected file (or takes a plain one) and decodes it as the game's JPEG loader.
bool decodeJpeg(const std::string& path, bool isProtected, plat::Image& image) {
    // The container is opened in place, so the decoder below gets the plain JPEG bytes in the same
    // vector. A container that does not open counts as a failed decode.
    const std::string text = readFile(path);
    std::vector<unsigned char> bytes(text.begin(), text.end());
    if (isProtected && !Crypt::OpenContainer(bytes, Crypt::ContainerKey())) return false;
    return image.initWithImageData(bytes.data(), bytes.size(), plat::Image::kJpeg);
}

// Mean absolute difference of two equally sized RGB pictures, 0 .. 255.
double meanDifference(const plat::Image& a, const plat::Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.getDataLen(); ++i)
        sum += std::abs(a.getData()[i] - b.getData()[i]);
    // Every colour byte counts once: a shift of 9 in red alone gives 9 / 3 = 3.0, which would not
    // yet pass as a different picture below.
    return sum / double(a.getDataLen());
}

// A missing section or record gives 0, so a catalogue that lost its version cannot pass as newer
// than a shipped one.
int infoVersion(const std::string& path) {
    CIni ini(path.c_str());
    CSection* info = ini.GetSection("Info");
    return info && !info->GetRecords().empty() ? info->GetRecords()[0].ToInt("version") : 0;
}

// Loads the records through PackageInfo, as the game does. Without the section the list is empty,
// which the callers' checks on its size or its updates catch.
std::vector<PackageInfo> offered(const std::string& catalogue) {
    CIni ini(catalogue.c_str());
    std::vector<PackageInfo> list;
    CSection* packages = ini.GetSection("Package");
    if (!packages) return list;
    for (CRecord record : packages->GetRecords()) {
        PackageInfo info;
        EXPECT_TRUE(info.LoadFromRecord(&record));
        list.push_back(info);
    }
    return list;
}

TEST(ServerContentTest, EveryOfferedPackageHoldsItsDistinctPicturesAtBothScales) {
    for (int scale = 1; scale <= 2; ++scale) {
        TempDir dir;
        const std::string info = unpack(dir, served(scale, "jigsaw/info.zip"), "Info/");
        const std::vector<PackageInfo> packages = offered(info + "remotepackage.txt");
        ASSERT_GE(packages.size(), 4u);
        for (const PackageInfo& p : packages) {
            SCOPED_TRACE(p.name + " at scale " + std::to_string(scale));
            EXPECT_GE(p.count, 12);
            EXPECT_LE(p.count, 24);
            EXPECT_TRUE(p.url.empty());  // fetched from the default package address
            const std::string root = unpack(
                dir, served(scale, "jigsaw/packages/" + p.name + ".zip"), p.name + "-unpacked/");
            // The archive holds one folder named after the package, nothing else.
            std::size_t files = 0;
            for (const auto& e : fs::recursive_directory_iterator(root + p.name))
                files += e.is_regular_file();
            // The pictures and the thumbnail: a package of 12 has 13 files.
            EXPECT_EQ(files, std::size_t(p.count) + 1);
            // Counts what lies directly in the unpacked folder, where a stray file beside the
            // package's own folder would show.
            EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
            // All pictures stay decoded until the end, since each is compared with every later
            // one: 24 of them make 276 pairs.
            std::vector<plat::Image> pictures(std::size_t(p.count));
            for (int i = 1; i <= p.count; ++i) {
                plat::Image& image = pictures[std::size_t(i - 1)];
                // File names count from 1, the vector from 0.
                ASSERT_TRUE(
                    decodeJpeg(root + p.name + "/" + std::to_string(i) + ".jpg.cpt", true, image))
                    << i;
                EXPECT_EQ(image.getWidth(), 300 * scale);
                EXPECT_EQ(image.getHeight(), 300 * scale);
            }
            // A copy differs by 0; two different night skies, the darkest pictures, by 6 or more.
            for (std::size_t i = 0; i < pictures.size(); ++i)
                for (std::size_t j = i + 1; j < pictures.size(); ++j)
                    EXPECT_GT(meanDifference(pictures[i], pictures[j]), 3.0)
                        << "pictures " << i + 1 << " and " << j + 1 << " look alike";
            // The thumbnail comes from the package's archive, the card from info.zip, so a card
            // can be shown before the package is fetched. At scale 2 the card is 200 by 160.
            plat::Image thumb, card;
            ASSERT_TRUE(decodeJpeg(root + p.name + "/thumb.jpg.cpt", true, thumb));
            EXPECT_EQ(thumb.getWidth(), 100 * scale);
            ASSERT_TRUE(decodeJpeg(info + p.name + ".jpg.cpt", true, card));
            EXPECT_EQ(card.getWidth(), 100 * scale);
            EXPECT_EQ(card.getHeight(), 80 * scale);
        }
    }
}

TEST(ServerContentTest, CataloguesAreNewerThanTheShippedOnesAndOfferAnUpdate) {
    const std::string shipped = std::string(TESSARION_RESOURCE_DIR) + "normal/";
    for (int scale = 1; scale <= 2; ++scale) {
        TempDir dir;
        const std::string info = unpack(dir, served(scale, "jigsaw/info.zip"), "Info/");
        const std::string more = unpack(dir, served(scale, "more/more.zip"), "More/");
        // Equal versions are not enough, and both scales are held against the one shipped normal
        // folder.
        EXPECT_GT(infoVersion(info + "remotepackage.txt"),
                  infoVersion(shipped + "Info/remotepackage.txt"));
        EXPECT_GT(infoVersion(more + "zzz.txt"), infoVersion(shipped + "zzz.txt"));
        // One package is past its first version, so a player who has that one sees an update.
        int updated = 0;
        for (const PackageInfo& p : offered(info + "remotepackage.txt")) updated += p.version > 1;
        EXPECT_EQ(updated, 1);

        CIni games((more + "zzz.txt").c_str());
        CSection* list = games.GetSection("Games");
        ASSERT_TRUE(list);
        EXPECT_GE(list->GetRecords().size(), 4u);
        for (const CRecord& g : list->GetRecords()) {
            EXPECT_FALSE(g.ToString("name").empty());
            // Searching backwards from position 0 can match at the very start only, so this asks
            // whether the address begins with https.
            EXPECT_EQ(g.ToString("url").rfind("https://", 0), 0u) << g.ToString("url");
            // Icons are plain JPEG files, unlike the .cpt pictures, hence the false below.
            plat::Image icon;
            // Every row is as high as the first icon, so the icons share one size.
            ASSERT_TRUE(decodeJpeg(more + g.ToString("icon"), false, icon)) << g.ToString("icon");
            EXPECT_EQ(icon.getWidth(), 64 * scale);
            EXPECT_EQ(icon.getHeight(), 64 * scale);
        }
    }
}

// Gives the tool's exit status, or -1 if it could not be started or was ended by a signal, so 0
// always means a normal, successful end.
int runAssets(const std::string& out) {
    // The list has to end in a null pointer. The cast further down is needed because posix_spawn
    // takes pointers to non-const char, though it does not change the strings.
    const char* argv[] = {ASSETS_TOOL, "--server", out.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, ASSETS_TOOL, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServerContentTest, TheToolWritesTheSameArchivesEveryRun) {
    TempDir dir;
    ASSERT_EQ(runAssets(dir.path()), 0);
    std::size_t archives = 0;
    // The walk goes over the newly drawn folder, so an archive the tool failed to write would not
    // be noticed here; the count at the end catches that.
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file()) continue;
        ++archives;
        const std::string name = fs::relative(e.path(), dir.path()).string();
        // Compared whole inside EXPECT_TRUE, so a difference names the archive instead of printing
        // its bytes.
        EXPECT_TRUE(readFile(e.path().string()) == readFile(TESSARION_SERVER_DIR + name))
            << name << " differs from the build's";
    }
    // Two scales, each with info.zip, more.zip and four packages: 12 archives. Drawing a fifth
    // package means changing the 4.
    EXPECT_EQ(archives, 2u * (2 + 4));
}

}  // namespace

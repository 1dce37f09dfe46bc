// The game's download path against both servers: its own request addresses, the host kit's
// downloader with its unpacking, and the game's readers on what arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "Downloader.h"
#include "Servers.h"
#include "ZipFixtures.h"
#include "foundation/Ini.h"
#include "pictures/PackageInfo.h"
#include "shell/Enviroment.h"
#include "shell/Server.h"

namespace {

using namespace std::chrono_literals;
using Tree = std::map<std::string, std::string>;

// Downloads url to path as a host does; true when it completed successfully.
bool download(const std::string& url, const std::string& path) {
    hostkit::Downloader downloader;
    downloader.request(url, path);
    // Events are collected by pump after the downloader has gone idle; on a timeout the function
    // returns without looking at them.
    if (!downloader.waitIdle(30s)) return false;
    // Stays -1 if no completion event arrives for this url, so both that and a completion with a
    // value other than 1 count as failure.
    int completed = -1;
    downloader.pump([&](const hostkit::DownloadEvent& e) {
        if (e.kind == hostkit::DownloadEvent::kComplete && e.url == url) completed = e.value;
    });
    return completed == 1;
}

Tree filesBelow(const std::string& root) {
    Tree tree;
    // Keys are paths relative to root, so trees from two different temporary folders can be
    // compared directly. Directories are left out, so an empty one makes no difference.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            tree[std::filesystem::relative(e.path(), root).string()] = readFile(e.path().string());
    return tree;
}

struct Installed {
    Tree files;
    // Package names in the order the catalogue lists them.
    std::vector<std::string> packages;
};

// What a player at scale 2 ends up with after fetching the more-games list, the package
// catalogue and every package it offers from the server at base.
Installed installEverything(const std::string& base, const std::string& storage) {
    // The environment and the catalogue address are shared by the whole process and set anew by
    // each call, so two installs must run one after the other, and the storage folder is asked for
    // after Init.
    CEnviroment::Instance()->Init(storage.c_str(), "com.tessarion.jigsaw", "user");
    CEnviroment::Instance()->SetScreenSize(640, 960);
    SetCatalogueUrl(base.c_str());
    const std::string self = CEnviroment::Instance()->GetSelfStorageDir();
    Installed out;
    EXPECT_TRUE(download(GetCatalogueUrl() + "a_more.php?" + GetCommonQuery() + "&version=0",
                         self + "More/more.zip"));
    EXPECT_TRUE(download(GetCatalogueUrl() + "jigsaw/jigsaw.php?" + GetCommonQuery() + "&version=1",
                         self + "Info/info.zip"));
    // Read from the folder the second download went to, so that download and its unpacking must
    // come first.
    CIni catalogue((self + "Info/remotepackage.txt").c_str());
    CSection* packages = catalogue.GetSection("Package");
    if (!packages) {
        ADD_FAILURE() << "no Package section from " << base;
        // Returns early because packages is dereferenced below; out is still empty, so the
        // caller's comparison of package names fails as well.
        return out;
    }
    // Each record is a copy, so LoadFromRecord gets a pointer to the loop's own object, not to one
    // inside the section.
    for (CRecord record : packages->GetRecords()) {
        PackageInfo info;
        EXPECT_TRUE(info.LoadFromRecord(&record));
        EXPECT_TRUE(download(info.GetUrl(), self + info.name + ".zip")) << info.GetUrl();
        // The download centre's own test that the archive brought every picture.
        EXPECT_EQ(info.Check(), 2) << info.name;
        EXPECT_TRUE(exists(info.GetInfoImage() + ".cpt")) << info.name;
        out.packages.push_back(info.name);
    }
    CIni more((self + "More/zzz.txt").c_str());
    CSection* games = more.GetSection("Games");
    // EXPECT_ does not stop the function, so the pointer is tested again before the icons are
    // checked.
    EXPECT_TRUE(games && games->GetRecords().size() >= 4);
    if (games) {
        for (const CRecord& game : games->GetRecords())
            EXPECT_TRUE(exists(self + "More/" + game.ToString("icon"))) << game.ToString("icon");
    }
    // Taken last and from the whole storage folder, so it holds the downloaded files and whatever
    // the game's own code wrote there.
    out.files = filesBelow(storage);
    return out;
}

TEST(DownloadFromBothTest, TheGameInstallsTheSameFilesFromNginxAsFromTheCatalogue) {
    TestServer catalogue, nginx;
    std::string error;
    ASSERT_TRUE(catalogue.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    ASSERT_TRUE(nginx.startNginx(TESSARION_SERVER_DIR, error)) << error;
    // Each install gets a folder of its own, so nothing left by the first can hide a file the
    // second failed to fetch.
    TempDir fromCatalogue, fromNginx;
    const Installed a = installEverything(catalogue.base(), fromCatalogue.path());
    const Installed b = installEverything(nginx.base(), fromNginx.path());
    EXPECT_EQ(a.packages, (std::vector<std::string>{"NightSky", "Reef", "Summits", "Mosaic"}));
    EXPECT_EQ(a.packages, b.packages);
    // Pictures, thumbnails, information pictures, catalogues, icons and the archives.
    EXPECT_GT(a.files.size(), 4u * 13);
    // Compares both trees in full, including files that are only in b. The loop below walks a
    // alone and serves to name the files that are missing or differ.
    EXPECT_TRUE(a.files == b.files);
    for (const auto& [name, bytes] : a.files) {
        const auto other = b.files.find(name);
        EXPECT_TRUE(other != b.files.end() && other->second == bytes) << name;
    }
}

TEST(DownloadFromBothTest, AnUnknownPackageFailsAndLeavesNothingBehind) {
    TestServer catalogue, nginx;
    std::string error;
    ASSERT_TRUE(catalogue.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    ASSERT_TRUE(nginx.startNginx(TESSARION_SERVER_DIR, error)) << error;
    // Both servers must make the downloader report a failure for the unknown name.
    for (TestServer* server : {&catalogue, &nginx}) {
        TempDir dir;
        const std::string url =
            server->base() +
            "jigsaw/file.php?name=Gone&app=com.tessarion.jigsaw&scale=1&os=android";
        EXPECT_FALSE(download(url, dir.path() + "Gone.zip")) << server->base();
        // The folder starts empty, so any file found now, such as a partial archive or a saved
        // error page, came from the failed download.
        EXPECT_TRUE(filesBelow(dir.path()).empty()) << server->base();
    }
}

}  // namespace

// Feeds arbitrary bytes as a downloaded archive to the unpacker, within small limits, into a
// folder that already holds a package. Whatever the bytes: nothing is written outside the
// folder and nothing is left beside it; a refused archive leaves the folder as it was; an
// accepted one adds no more than the limits allow and keeps the files it does not replace.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "TempDir.h"
#include "ZipFixtures.h"
#include "ZipUnpack.h"
#include "plat/system/Host.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxInput = 1 << 20;

hostkit::UnpackLimits limits() {
    hostkit::UnpackLimits l;
    l.maxTotalBytes = 64 * 1024;
    l.maxEntries = 32;
    return l;
}

// Every file and folder below root, files with their bytes, folders as "/".
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().lexically_relative(root).string();
        out[name] = it->is_directory(ec) ? "/" : readFile(it->path().string());
    }
    return out;
}

// The folder a package archive unpacks into, with an installed package and its records.
void prepare(const fs::path& folder) {
    fs::create_directories(folder / "Reef");
    std::ofstream(folder / "Reef" / "1.jpg.cpt") << "old picture";
    std::ofstream(folder / "Reef" / "save.dat") << "records";
    std::ofstream(folder / "save.dat") << "storage";
}

// The paths an archive's entries name, and every folder on the way to them.
std::set<std::string> entryPaths(const std::string& archive) {
    std::set<std::string> paths;
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!z) return paths;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
        if (!name) continue;
        for (fs::path p = fs::path(name).lexically_normal(); !p.empty(); p = p.parent_path()) {
            std::string text = p.string();
            if (!text.empty() && text.back() == '/') text.pop_back();
            paths.insert(text);
            if (!p.has_parent_path()) break;
        }
    }
    zip_discard(z);
    return paths;
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    const std::string picture(3000, 'p');
    return {
        zipBytes({{"Reef/1.jpg.cpt", "new picture"}, {"Reef/thumb.jpg.cpt", "thumb"}}),
        zipBytes({{"Coast/", ""}, {"Coast/1.jpg.cpt", picture}, {"Coast/thumb.jpg.cpt", "t"}}),
        zipBytes({{"remotepackage.txt.cpt", "catalogue"}, {"Reef.jpg.cpt", picture}}),
        zipBytes({{"../escaped.txt", "x"}, {"ok.txt", "ok"}}),
        zipBytes({{"big.bin", std::string(100000, 'z')}}),
        zipBytes({{"Reef", "a file where the folder is"}}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    static const bool quiet = [] {
        plat::Host::setLogHandler([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    TempDir outer;
    const fs::path root(outer.path());
    const fs::path folder = root / "self";
    prepare(folder);
    const std::string archive =
        outer.write("self/Reef.zip.part", std::vector<unsigned char>(data, data + size));
    const auto before = tree(folder);

    const bool unpacked = hostkit::unpackZip(archive, folder.string(), limits());

    // Nothing beside the folder: no staging folder, no escaped file.
    std::vector<std::string> outside;
    for (const auto& entry : fs::directory_iterator(root))
        outside.push_back(entry.path().filename());
    FUZZ_CHECK(outside == std::vector<std::string>{"self"});
    const auto after = tree(folder);
    if (!unpacked) {
        FUZZ_CHECK(after == before);
        return 0;
    }
    std::uint64_t added = 0;
    std::size_t entries = 0;
    for (const auto& [name, bytes] : after) {
        const auto old = before.find(name);
        if (old != before.end() && old->second == bytes) continue;
        ++entries;
        if (bytes != "/") added += bytes.size();
    }
    FUZZ_CHECK(added <= limits().maxTotalBytes);
    FUZZ_CHECK(entries <= limits().maxEntries);
    // Every file is still there (replaced or not), and each new or changed one is an entry
    // of the archive or a folder on the way to one: no staging name is left behind.
    for (const auto& [name, bytes] : before) FUZZ_CHECK(after.count(name) == 1);
    const std::set<std::string> named = entryPaths(archive);
    for (const auto& [name, bytes] : after) {
        const auto old = before.find(name);
        if (old == before.end() || old->second != bytes) FUZZ_CHECK(named.count(name) == 1);
    }
    return 0;
}

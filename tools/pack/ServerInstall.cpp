/*
 * Installs a made package into a catalogue server's content, one scale after another. addToServer
 * writes the package's own zip, then updateInfo reads info.zip into memory, opens its sealed
 * catalogue text, swaps in the new record and picture and writes the whole archive again.
 * readArchive and writeArchive pass entries as pairs of name and bytes, and a failure hands its
 * reason up through why. Scales finished before a failure keep their new files.
 */
#include "ServerInstall.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/Ini.h"

namespace packtool {

namespace {

namespace fs = std::filesystem;
using pack::Bytes;
using Entries = std::vector<std::pair<std::string, Bytes>>;

const char kCatalogueEntry[] = "remotepackage.txt.cpt";
// 2026-01-01 00:00 UTC, as the server content the build draws: the game does not look.
constexpr time_t kStamp = 1767225600;

// Frees an archive handle without writing: a plain close for one opened to read, and the way to
// drop a half-built one.
struct Discard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// The entries of an existing archive; none when there is no archive yet.
bool readArchive(const fs::path& path, Entries& entries, std::string& why) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    int error = 0;
    std::unique_ptr<zip_t, Discard> z(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!z) {
        why = "cannot read " + path.string();
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_file_t* file = zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) == 0
                               ? zip_fopen_index(z.get(), zip_uint64_t(i), 0)
                               : nullptr;
        if (!file) {
            why = "cannot read an entry of " + path.string();
            return false;
        }
        Bytes bytes(st.size);
        const zip_int64_t n = zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
        // A short or failed read must stop here, because updateInfo would otherwise write the
        // damaged entry back for good.
        if (n != zip_int64_t(st.size)) {
            why = "cannot read " + std::string(st.name) + " in " + path.string();
            return false;
        }
        entries.emplace_back(st.name, std::move(bytes));
    }
    return true;
}

bool writeArchive(const fs::path& path, const Entries& entries, std::string& why) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // In the same folder, and so on the same file system, which the rename below needs.
    const fs::path temp = path.string() + ".pack-tmp";
    int error = 0;
    std::unique_ptr<zip_t, Discard> z(zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    bool ok = z != nullptr;
    for (std::size_t i = 0; ok && i < entries.size(); ++i) {
        const Bytes& bytes = entries[i].second;
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so entries must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(z.get(), bytes.data(), bytes.size(), 0);
        const zip_int64_t index =
            src ? zip_file_add(z.get(), entries[i].first.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        // zip_file_add takes over the source only when it succeeds; after a failure it is still
        // ours to free. A null source is ignored.
        if (index < 0) zip_source_free(src);
        ok = index >= 0 &&
             zip_set_file_compression(z.get(), zip_uint64_t(index), ZIP_CM_STORE, 0) == 0 &&
             zip_file_set_mtime(z.get(), zip_uint64_t(index), kStamp, 0) == 0;
    }
    ok = ok && zip_close(z.get()) == 0;
    // A successful zip_close has already freed the handle, so the pointer must let go of it. After
    // a failed close the handle lives on and Discard frees it.
    if (ok) z.release();
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        why = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Spelled out because isalnum depends on the locale and is undefined for negative char values.
bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The catalogue text with the package's record in place of any of the same name.
std::string withRecord(const std::string& text, const pack::MadePackage& package) {
    std::ostringstream record;
    record << "\tid=0,name=" << package.name << ",count=" << package.count
           << ",version=1,price=0,location=,url=";
    if (text.empty()) return "Info{\nversion=1\n}\nPackage{\n" + record.str() + "\n}\n";
    std::istringstream in(text);
    std::string out, line;
    bool inPackages = false, added = false;
    while (std::getline(in, line)) {
        // Stays set from the first line that starts with "Package", so the "}" that ends the Info
        // block before it does not attract the record.
        if (line.rfind("Package", 0) == 0) inPackages = true;
        // The record goes in ahead of the closing line, which makes it the last of the block.
        if (inPackages && !added && line.find('}') != std::string::npos) {
            out += record.str() + "\n";
            added = true;
        }
        // Drops the package's former record, so packing the same name again replaces it instead of
        // listing it twice.
        if (inPackages && CRecord(line).ToString("name") == package.name) continue;
        out += line + "\n";
    }
    if (!added) out += "Package{\n" + record.str() + "\n}\n";
    return out;
}

bool updateInfo(const fs::path& path, const pack::MadePackage& package, const Bytes& infoPicture,
                std::string& why) {
    Entries entries;
    if (!readArchive(path, entries, why)) return false;
    std::string text;
    Entries kept;
    for (auto& [name, bytes] : entries) {
        if (name == kCatalogueEntry) {
            // Opens the container in place, leaving the plain text in bytes. A catalogue that does
            // not open ends the update before anything is written; going on with empty text would
            // replace all its records with this one.
            if (!Crypt::OpenContainer(bytes, Crypt::ContainerKey())) {
                why = "the catalogue in " + path.string() + " does not open";
                return false;
            }
            text.assign(bytes.begin(), bytes.end());
        } else if (name != package.name + ".jpg.cpt") {
            // The package's former picture is left out, since zip_file_add refuses a second entry
            // of the same name unless told to overwrite.
            kept.emplace_back(name, std::move(bytes));
        }
    }
    // Without an archive yet, text is empty and withRecord starts a new catalogue.
    const std::string updated = withRecord(text, package);
    Entries out;
    out.emplace_back(kCatalogueEntry,
                     Crypt::SealContainer(Crypt::ByteView(updated), Crypt::ContainerKey()));
    for (auto& entry : kept) out.push_back(std::move(entry));
    out.emplace_back(package.name + ".jpg.cpt", infoPicture);
    return writeArchive(path, out, why);
}

}  // namespace

// The name becomes part of a file path, of archive entry names and of a comma-separated record, so
// "/", ".", "," and "=" must stay out.
bool isServerName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!isLetterOrDigit(c) && c != '_' && c != '-') return false;
    return true;
}

bool addToServer(const std::string& root, const pack::MadePackage& package, std::string& why) {
    for (const auto& [scale, files] : package.scales) {
        const fs::path jigsaw = fs::path(root) / std::to_string(scale) / "jigsaw";
        Entries entries;
        // Pictures are numbered from 1: a package "cats" with two pictures gets cats/1.jpg.cpt and
        // cats/2.jpg.cpt.
        for (std::size_t i = 0; i < files.pictures.size(); ++i)
            entries.emplace_back(package.name + "/" + std::to_string(i + 1) + ".jpg.cpt",
                                 files.pictures[i]);
        entries.emplace_back(package.name + "/thumb.jpg.cpt", files.thumb);
        // The archive first: a catalogue never offers a package the server cannot send.
        if (!writeArchive(jigsaw / "packages" / (package.name + ".zip"), entries, why) ||
            !updateInfo(jigsaw / "info.zip", package, files.info, why))
            return false;
    }
    return true;
}

}  // namespace packtool

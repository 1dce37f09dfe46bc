#include "ZipUnpack.h"

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "OutputFile.h"
#include "TreeMove.h"
#include "plat/system/FolderInstall.h"
#include "plat/system/Host.h"

namespace hostkit {

namespace fs = std::filesystem;

bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::uint64_t downloadBound(const std::string& path, const UnpackLimits& limits) {
    const std::string name = fs::path(path).filename().string();
    return name == "info.zip" || name == "more.zip" ? limits.maxListBytes : limits.maxTotalBytes;
}

namespace {

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::string systemError() { return std::strerror(errno); }

// The folder without a trailing "/", so that its parent is the folder that holds it.
fs::path withoutTrailingSlash(const std::string& folder) {
    fs::path path = fs::path(folder).lexically_normal();
    if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
    return path;
}

constexpr std::size_t kStagingRandomLength = 6;  // what mkdtemp fills in

// A new folder beside the target folder, so that moving files from it into the target is a
// rename on one file system. Entries are written below entries(); files the move replaces
// wait below replaced() until the whole move succeeded. Removed with all it holds when
// dropped.
class StagingFolder {
public:
    explicit StagingFolder(const fs::path& target) {
        const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::error_code ec;
        fs::create_directories(parent, ec);
        const std::string prefix = "." + target.filename().string() + plat::kUnpackStagingMarker;
        // Downloads unpack one at a time: a staging folder of the same target is a leftover.
        plat::removeUnpackStaging(target.string());
        std::string name = (parent / (prefix + std::string(kStagingRandomLength, 'X'))).string();
        if (!::mkdtemp(name.data())) return;
        path_ = name;
        made_ = ::mkdir(entries().c_str(), 0755) == 0;
    }
    ~StagingFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool made() const { return made_; }
    fs::path entries() const { return path_ / "new"; }
    fs::path replaced() const { return path_ / "old"; }

private:
    fs::path path_;
    bool made_ = false;
};

// Checks an open archive against the limits and writes its entries below one folder.
class EntryWriter {
public:
    EntryWriter(zip_t* archive, const UnpackLimits& limits) : archive_(archive), limits_(limits) {}

    // Every name, the entry count and the declared sizes, before anything is written.
    bool check() {
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        if (count < 0) return fail("its entries cannot be listed");
        if (static_cast<std::uint64_t>(count) > limits_.maxEntries) {
            return fail(std::to_string(count) + " entries, more than " +
                        std::to_string(limits_.maxEntries));
        }
        std::uint64_t declared = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
                !(stat.valid & ZIP_STAT_NAME)) {
                return fail("entry " + std::to_string(i) + " cannot be read");
            }
            if (!isSafeEntryName(stat.name)) {
                return fail("entry \"" + std::string(stat.name) + "\" would leave the folder");
            }
            names_.emplace_back(stat.name);
            // Headers can lie, so this only turns away the honest giants early; the bytes
            // are counted again as they are written.
            if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limits_.maxTotalBytes - declared) {
                return tooLarge();
            }
            declared += stat.size;
        }
        return true;
    }

    bool writeAll(const fs::path& folder) {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            const std::string& name = names_[i];
            const fs::path target = folder / name;
            std::error_code ec;
            if (name.back() == '/') {
                fs::create_directories(target, ec);
                if (ec) return fail("cannot make folder \"" + name + "\": " + ec.message());
            } else if (!writeEntry(i, target)) {
                return false;
            }
        }
        return true;
    }

    const std::string& reason() const { return reason_; }

private:
    bool fail(std::string reason) {
        reason_ = std::move(reason);
        return false;
    }
    bool tooLarge() {
        return fail("unpacks to more than " + std::to_string(limits_.maxTotalBytes) + " bytes");
    }

    bool writeEntry(std::size_t index, const fs::path& target) {
        const std::string& name = names_[index];
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail("cannot make the folder of \"" + name + "\": " + ec.message());
        std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive_, index, 0));
        if (!entry) return fail("entry \"" + name + "\": " + zip_strerror(archive_));
        OutputFile out(target.string());
        if (!out.isOpen()) return fail("cannot write \"" + name + "\": " + systemError());
        buffer_.resize(64 * 1024);
        for (;;) {
            const zip_int64_t n = zip_fread(entry.get(), buffer_.data(), buffer_.size());
            if (n < 0) return fail("entry \"" + name + "\": " + zip_file_strerror(entry.get()));
            if (n == 0) break;
            written_ += static_cast<std::uint64_t>(n);
            if (written_ > limits_.maxTotalBytes) return tooLarge();
            if (!out.write(buffer_.data(), static_cast<std::size_t>(n))) {
                return fail("cannot write \"" + name + "\": " + systemError());
            }
        }
        if (!out.finish()) return fail("cannot write \"" + name + "\": " + systemError());
        return true;
    }

    zip_t* archive_;
    const UnpackLimits& limits_;
    std::vector<std::string> names_;
    std::vector<char> buffer_;
    std::uint64_t written_ = 0;
    std::string reason_;
};

// Each folder at the top of the archive (a package) goes in whole with one rename, keeping the
// files of the old one it does not replace; the files at the top are left for the tree move.
bool installTopFolders(const fs::path& entries, const fs::path& folder, std::string& reason) {
    std::error_code ec;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(entries, ec)) {
        if (entry.is_directory(ec)) folders.push_back(entry.path());
    }
    // Checked for all before any goes in: a file or a link where a folder goes (a link could
    // lead the files out of the folder) turns the archive away.
    for (const fs::path& from : folders) {
        const fs::file_status there = fs::symlink_status(folder / from.filename(), ec);
        if (fs::exists(there) && !fs::is_directory(there)) {
            reason = (folder / from.filename()).string() + " is not a folder";
            return false;
        }
    }
    fs::create_directories(folder, ec);
    for (const fs::path& from : folders) {
        const fs::path target = folder / from.filename();
        if (!plat::installFolder(from.string(), target.string())) {
            reason = "cannot install " + target.string();
            return false;
        }
    }
    if (ec) reason = "cannot list " + entries.string() + ": " + ec.message();
    return !ec;
}

bool unpack(const std::string& archivePath, const fs::path& folder, const UnpackLimits& limits,
            std::string& reason) {
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_error_t z;
        zip_error_init_with_code(&z, error);
        reason = zip_error_strerror(&z);
        zip_error_fini(&z);
        return false;
    }
    EntryWriter writer(archive.get(), limits);
    if (!writer.check()) {
        reason = writer.reason();
        return false;
    }
    StagingFolder staging(folder);
    if (!staging.made()) {
        reason = "cannot make a folder beside " + folder.string() + ": " + systemError();
        return false;
    }
    if (!writer.writeAll(staging.entries())) {
        reason = writer.reason();
        return false;
    }
    return installTopFolders(staging.entries(), folder, reason) &&
           moveTreeInto(staging.entries(), folder, staging.replaced(), reason);
}

}  // namespace

bool unpackZip(const std::string& archivePath, const std::string& folder,
               const UnpackLimits& limits) {
    std::string reason;
    if (unpack(archivePath, withoutTrailingSlash(folder), limits, reason)) return true;
    plat::Host::log("unpack", "cannot unpack %s: %s", archivePath.c_str(), reason.c_str());
    return false;
}

}  // namespace hostkit

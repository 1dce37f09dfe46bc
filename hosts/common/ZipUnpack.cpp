#include "ZipUnpack.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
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
    const auto endsWith = [&path](const std::string& tail) {
        return path.size() >= tail.size() &&
               path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    const bool list = endsWith("/Info/info.zip") || endsWith("/More/more.zip");
    return list ? std::min(limits.maxListBytes, limits.maxTotalBytes) : limits.maxTotalBytes;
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
            sizes_.push_back((stat.valid & ZIP_STAT_SIZE) ? stat.size : 0);
            // Headers can lie, so this only turns away the honest giants early; the bytes
            // are counted again as they are written.
            if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limits_.maxTotalBytes - declared) {
                return tooLarge();
            }
            declared += stat.size;
        }
        return true;
    }

    enum class Progress { kMore, kFinished, kFailed };

    // Writes the entries below folder, going on from where the last call stopped, until
    // about budget bytes were decompressed in this call or every entry is written.
    Progress writeSome(const fs::path& folder, std::uint64_t budget) {
        std::uint64_t decompressed = 0;
        while (index_ < names_.size()) {
            if (!entry_ && !openNext(folder)) return Progress::kFailed;
            if (!entry_) continue;  // a folder entry, made at once
            std::uint64_t n = std::min<std::uint64_t>(buffer_.size(), budget - decompressed);
            if (!copyChunk(n)) return Progress::kFailed;
            decompressed += n;
            if (decompressed >= budget && index_ < names_.size()) return Progress::kMore;
        }
        return Progress::kFinished;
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

    // Makes the next entry's folder, or opens the entry and its file below folder.
    bool openNext(const fs::path& folder) {
        const std::string& name = names_[index_];
        const fs::path target = folder / name;
        std::error_code ec;
        if (name.back() == '/') {
            fs::create_directories(target, ec);
            if (ec) return fail("cannot make folder \"" + name + "\": " + ec.message());
            ++index_;
            return true;
        }
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail("cannot make the folder of \"" + name + "\": " + ec.message());
        entry_.reset(zip_fopen_index(archive_, index_, 0));
        if (!entry_) return fail("entry \"" + name + "\": " + zip_strerror(archive_));
        out_.emplace(target.string());
        // Room for what the entry says it holds, so that a file system in memory need not
        // copy the file as it grows; never more than the limit, whatever the header says.
        const std::uint64_t room =
            std::max<std::uint64_t>(1, std::min(sizes_[index_], limits_.maxTotalBytes - written_));
        if (!out_->isOpen() || !out_->reserve(room)) {
            return fail("cannot write \"" + name + "\": " + systemError());
        }
        buffer_.resize(64 * 1024);
        return true;
    }

    // One read of at most n bytes of the open entry into its file; at the entry's end the
    // file is finished and the next entry's turn comes. n becomes what the read decompressed.
    bool copyChunk(std::uint64_t& n) {
        const std::string& name = names_[index_];
        const zip_int64_t got =
            zip_fread(entry_.get(), buffer_.data(), std::max<std::uint64_t>(n, 1));
        if (got < 0) return fail("entry \"" + name + "\": " + zip_file_strerror(entry_.get()));
        n = static_cast<std::uint64_t>(got);
        if (got == 0) {
            entry_.reset();
            const bool finished = out_->finish();
            out_.reset();
            if (!finished) return fail("cannot write \"" + name + "\": " + systemError());
            ++index_;
            return true;
        }
        written_ += n;
        if (written_ > limits_.maxTotalBytes) return tooLarge();
        if (!out_->write(buffer_.data(), static_cast<std::size_t>(got))) {
            return fail("cannot write \"" + name + "\": " + systemError());
        }
        return true;
    }

    zip_t* archive_;
    const UnpackLimits& limits_;
    std::vector<std::string> names_;
    std::vector<std::uint64_t> sizes_;  // as the headers declare them
    std::size_t index_ = 0;             // the entry being written
    std::unique_ptr<zip_file_t, EntryCloser> entry_;
    std::optional<OutputFile> out_;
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

std::string openError(int code) {
    zip_error_t z;
    zip_error_init_with_code(&z, code);
    std::string reason = zip_error_strerror(&z);
    zip_error_fini(&z);
    return reason;
}

}  // namespace

// Opens and checks the archive in the first step, writes entries into the staging folder
// in the steps after, and moves them into the folder in the last.
struct ZipUnpacker::Work {
    Work(const std::string& zipPath, const std::string& into, const UnpackLimits& l)
        : archivePath(zipPath), folder(withoutTrailingSlash(into)), limits(l) {}

    bool open() {
        int error = 0;
        archive.reset(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
        if (!archive) return fail(openError(error));
        writer = std::make_unique<EntryWriter>(archive.get(), limits);
        if (!writer->check()) return fail(writer->reason());
        staging = std::make_unique<StagingFolder>(folder);
        if (!staging->made()) {
            return fail("cannot make a folder beside " + folder.string() + ": " + systemError());
        }
        return true;
    }

    State write(std::size_t bytes) {
        switch (writer->writeSome(staging->entries(), bytes)) {
            case EntryWriter::Progress::kMore:
                return State::kRunning;
            case EntryWriter::Progress::kFailed:
                fail(writer->reason());
                return State::kFailed;
            case EntryWriter::Progress::kFinished:
                break;
        }
        std::string reason;
        if (!installTopFolders(staging->entries(), folder, reason) ||
            !moveTreeInto(staging->entries(), folder, staging->replaced(), reason)) {
            fail(reason);
            return State::kFailed;
        }
        finish();
        return State::kDone;
    }

    // Always false; logs the reason and lets go of the archive and the staging folder.
    bool fail(const std::string& reason) {
        plat::Host::log("unpack", "cannot unpack %s: %s", archivePath.c_str(), reason.c_str());
        finish();
        return false;
    }

    void finish() {
        writer.reset();
        archive.reset();
        staging.reset();
    }

    const std::string archivePath;
    const fs::path folder;
    const UnpackLimits limits;
    // In this order, so that the writer closes its files before the staging folder goes,
    // and lets go of its entry before the archive closes.
    std::unique_ptr<zip_t, ArchiveCloser> archive;
    std::unique_ptr<StagingFolder> staging;
    std::unique_ptr<EntryWriter> writer;
    State state = State::kRunning;
};

ZipUnpacker::ZipUnpacker(const std::string& archivePath, const std::string& folder,
                         const UnpackLimits& limits)
    : work_(std::make_unique<Work>(archivePath, folder, limits)) {}

ZipUnpacker::~ZipUnpacker() = default;

ZipUnpacker::State ZipUnpacker::step(std::size_t bytes) {
    if (work_->state != State::kRunning) return work_->state;
    if (!work_->writer) {
        if (!work_->open()) work_->state = State::kFailed;
        return work_->state;
    }
    work_->state = work_->write(bytes);
    return work_->state;
}

ZipUnpacker::State ZipUnpacker::state() const { return work_->state; }

bool unpackZip(const std::string& archivePath, const std::string& folder,
               const UnpackLimits& limits) {
    ZipUnpacker unpacker(archivePath, folder, limits);
    const std::size_t everything = SIZE_MAX;
    while (unpacker.step(everything) == ZipUnpacker::State::kRunning) {
    }
    return unpacker.state() == ZipUnpacker::State::kDone;
}

}  // namespace hostkit

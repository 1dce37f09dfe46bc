/*
 * Swaps a prepared folder in for a live one, and mends what a stopped swap left behind. The staged
 * folder first gets links to the old files it lacks, then is renamed to a ready name, the live
 * folder is set aside, and the ready one takes its place. The names on disk are the only record of
 * progress: finishInterruptedInstalls() reads from them how far an install got and either
 * completes or undoes it. The order of the renames must therefore stay as it is.
 */
#include "plat/system/FolderInstall.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "FileReplaceLock.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/Host.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr char kNewMarker[] = ".tessarion-new";
constexpr char kOldMarker[] = ".tessarion-old";

// Stays in the target's own parent folder, where finishInterruptedInstalls() looks: "data/Reef"
// gives "data/.Reef" plus the marker.
fs::path beside(const fs::path& target, const char* marker) {
    return target.parent_path() / ("." + target.filename().string() + marker);
}

// The name must be longer than the tail. With its leading dot checked too, the length liveName()
// works out cannot fall below zero.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The live name of a folder set aside or made ready: ".Reef.tessarion-old" -> "Reef".
std::string liveName(const std::string& name, const std::string& marker) {
    return name.substr(1, name.size() - 1 - marker.size());
}

bool fail(const fs::path& target, const std::string& what) {
    Host::log("install", "cannot install %s: %s (%s)", target.c_str(), what.c_str(),
              std::strerror(errno));
    return false;
}

// Links every file below old that staged has no file for into staged, making folders.
bool keepOldFiles(const fs::path& old, const fs::path& staged) {
    std::error_code ec;
    // Nothing to keep on a first install. The status is that of the path itself, so a link to a
    // folder is not followed.
    if (!fs::is_directory(fs::symlink_status(old, ec))) return true;
    for (fs::recursive_directory_iterator it(old, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path into = staged / it->path().lexically_relative(old);
        // What staged already has wins. Skipping a folder here only skips making it; the walk
        // still goes into it, so old files inside are considered one by one. Symbolic links are
        // not carried over.
        if (it->is_symlink(ec) || fs::exists(fs::symlink_status(into, ec))) continue;
        // A folder is visited before its content, so it exists by the time files are linked into
        // it. Hard links copy no data and leave the old folder whole if the install fails later.
        if (it->is_directory(ec)) {
            fs::create_directory(into, ec);
        } else if (it->is_regular_file(ec) && ::link(it->path().c_str(), into.c_str()) != 0) {
            return false;
        }
    }
    return !ec;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool installFolder(const std::string& stagedPath, const std::string& targetPath) {
    const fs::path staged(stagedPath);
    const fs::path target = fs::path(targetPath).lexically_normal();
    const fs::path ready = beside(target, kNewMarker);
    const fs::path old = beside(target, kOldMarker);
    std::error_code ec;
    const std::lock_guard<std::recursive_mutex> lock(fileReplaceLock());
    // Must come before the ready name is given, since a ready folder is taken as complete after a
    // restart and would go live without the old files.
    if (!keepOldFiles(target, staged)) return fail(target, "the old files cannot be kept");
    // From here the next start finishes the install: the ready folder is complete.
    if (::rename(staged.c_str(), ready.c_str()) != 0) return fail(target, "cannot make it ready");
    // Asks for the ready name to reach the disk before the live folder is touched.
    syncFolder(target.parent_path());
    const bool hadOld = fs::exists(fs::symlink_status(target, ec));
    if (hadOld && ::rename(target.c_str(), old.c_str()) != 0) {
        // The staged folder now bears the ready name, so this deletes it and the caller has to
        // unpack again. After the two earlier failures it is still at stagedPath.
        fs::remove_all(ready, ec);
        return fail(target, "cannot set the old folder aside");
    }
    if (::rename(ready.c_str(), target.c_str()) != 0) {
        // The live name is vacant at this point, so the old folder goes back to it.
        if (hadOld) ::rename(old.c_str(), target.c_str());
        fs::remove_all(ready, ec);
        return fail(target, "cannot put the new folder in place");
    }
    syncFolder(target.parent_path());
    // Only now is the old copy unneeded. If this removal is cut short, the next
    // finishInterruptedInstalls() finds the target in place and removes the rest.
    fs::remove_all(old, ec);
    return true;
}

int removeUnpackStaging(const std::string& targetPath) {
    constexpr std::size_t kRandomLength = 6;  // what mkdtemp fills in
    fs::path target = fs::path(targetPath).lexically_normal();
    // "data/Reef/" has no last name even when normalized; its parent path is "data/Reef", which
    // does.
    if (!target.has_filename()) target = target.parent_path();
    const std::string prefix = "." + target.filename().string() + kUnpackStagingMarker;
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // The exact length keeps out names that merely start with the same prefix.
        if (name.size() != prefix.size() + kRandomLength) continue;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // is_directory() follows links, so the second test is what leaves a link to a folder
        // alone.
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
            removed += fs::remove_all(entry.path(), ec) > 0;
        }
    }
    return removed;
}

int finishInterruptedInstalls(const std::string& folderPath) {
    const fs::path folder(folderPath);
    std::error_code ec;
    int mended = 0;
    // Ready folders first: each is complete and goes in, its live folder set aside.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name[0] != '.' || !endsWith(name, kNewMarker)) continue;
        const fs::path target = folder / liveName(name, kNewMarker);
        const fs::path old = beside(target, kOldMarker);
        // Stopped before the live folder was set aside: do that now. If it was already aside, the
        // live name is free and the rename below is enough.
        if (fs::exists(fs::symlink_status(target, ec)) && !fs::exists(old, ec)) {
            ::rename(target.c_str(), old.c_str());
        }
        if (::rename(entry.path().c_str(), target.c_str()) == 0) ++mended;
    }
    // A fresh walk, so that it also meets the folders just set aside above and removes them. One
    // install can therefore count twice in the result.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const fs::path path = entry.path();
        if (name[0] == '.' && endsWith(name, kOldMarker)) {
            // Aside with the new folder in place: done but for the removal; else undone.
            const fs::path target = folder / liveName(name, kOldMarker);
            // With ready folders handled first, a vacant live name here means no new folder took
            // it, so the old one is put back.
            if (fs::exists(fs::symlink_status(target, ec))) {
                fs::remove_all(path, ec);
            } else {
                ::rename(path.c_str(), target.c_str());
            }
            ++mended;
        } else if (name.find(kUnpackStagingMarker) != std::string::npos && entry.is_directory(ec) &&
                   !entry.is_symlink(ec)) {
            mended += fs::remove_all(path, ec) > 0;
        } else if (endsWith(name, kDownloadPartSuffix) && entry.is_regular_file(ec) &&
                   !entry.is_symlink(ec)) {
            mended += fs::remove(path, ec);
        }
    }
    // Leftover temporary files are sought directly in this folder, not inside the installed ones.
    return mended + removeAtomicWriteLeftovers(folderPath);
}

}  // namespace plat

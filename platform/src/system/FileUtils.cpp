/*
 * Turns resource names into paths and answers simple questions about files. The root, directory,
 * writable path and popup switch live in the current runtime's settings, so they must be set
 * before names are resolved. Reading and existence checks take the path as given and do not
 * resolve it.
 */
#include "plat/system/FileUtils.h"

#include <sys/stat.h>

#include "plat/system/FileRead.h"
#include "plat/system/Host.h"
#include "plat/system/Runtime.h"
#include "system/RuntimeParts.h"

namespace plat {
namespace {

FileSettings& settings() { return Runtime::current().files(); }

// An empty part stays empty: adding a slash would turn a relative path into one from the file
// system's root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

void FileUtils::setResourceRoot(std::string root) { settings().root = withSlash(std::move(root)); }
const std::string& FileUtils::resourceRoot() { return settings().root; }

void FileUtils::setResourceDirectory(std::string directory) {
    settings().directory = withSlash(std::move(directory));
}
const std::string& FileUtils::resourceDirectory() { return settings().directory; }

// With root "/data/" and directory "hd/", "a.png" becomes "/data/hd/a.png". A name starting with a
// slash passes unchanged, so resolving that result again does no harm; with a relative root the
// prefix would be added twice.
std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    return settings().root + settings().directory + name;
}

std::vector<unsigned char> FileUtils::getFileData(const std::string& path, std::size_t maxBytes) {
    std::vector<unsigned char> data;
    // Only a missing file, or an empty path, raises the box. A refused file gives empty data
    // without one, so callers cannot tell it from an empty file.
    if (readWholeFile(path, maxBytes, data) == FileReadResult::kMissing && settings().popupNotify) {
        const std::string text = "File not found: " + path;
        Host::messageBox(text.c_str(), "Missing file");
    }
    return data;
}

bool FileUtils::isFileExist(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "ui/icon-hd.png" becomes "ui/icon.png", and only one suffix is removed. For "x-hd.b-hdr.png" the
// search first meets "-hdr", which does not count, and steps back to give "x.b-hdr.png".
std::string FileUtils::removeSuffixFromFile(const std::string& path) {
    static const std::string kSuffix = "-hd";
    std::size_t nameStart = path.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    // The last "-hd" of the file name that ends the stem, i.e. is followed by "." or nothing.
    std::size_t pos = path.size();
    while (pos > nameStart) {
        std::size_t found = path.rfind(kSuffix, pos - 1);
        // A match before nameStart belongs to a folder, and folder names are left alone.
        if (found == std::string::npos || found < nameStart) break;
        std::size_t after = found + kSuffix.size();
        if (after == path.size() || path[after] == '.') {
            return path.substr(0, found) + path.substr(after);
        }
        pos = found;
    }
    return path;
}

void FileUtils::setPopupNotify(bool on) { settings().popupNotify = on; }
bool FileUtils::isPopupNotify() { return settings().popupNotify; }

void FileUtils::setWritablePath(std::string path) {
    settings().writable = withSlash(std::move(path));
}
const std::string& FileUtils::getWritablePath() { return settings().writable; }

}  // namespace plat

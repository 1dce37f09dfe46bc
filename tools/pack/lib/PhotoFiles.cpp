/*
 * Finds and reads the photo files behind the paths a player names, and derives a package name from
 * those paths. Only names and file types are looked at when listing; whether the contents are a
 * picture shows later, in decoding.
 */
#include "PhotoFiles.h"

#include <algorithm>
#include <filesystem>

#include "plat/system/FileRead.h"

namespace pack {

namespace {

namespace fs = std::filesystem;

// A camera's largest JPEGs are a few tens of megabytes; anything far beyond is no photo.
constexpr std::size_t kMaxPhotoBytes = 256u << 20;

// Lower-cased first, so "IMG_1.JPG" counts as well.
bool hasPictureExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".jpg" || ext == ".jpeg" || ext == ".png";
}

void addFolder(const fs::path& folder, std::vector<std::string>& files) {
    std::vector<std::string> found;
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields an empty loop instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && hasPictureExtension(entry.path()))
            found.push_back(entry.path().string());
    }
    // Directory order is unspecified. The sort compares text, so "10.jpg" comes before "2.jpg",
    // and it covers this folder alone: the order of the named paths is kept.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

}  // namespace

std::vector<std::string> listPhotoFiles(const std::vector<std::string>& paths,
                                        std::vector<std::string>& skipped) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (fs::is_directory(status)) {
            addFolder(path, files);
        } else if (fs::is_regular_file(status)) {
            // A file named directly is taken whatever its extension.
            files.push_back(path);
        } else {
            skipped.push_back(path + ": skipped, " +
                              (fs::exists(status) ? "not a file or folder" : "no such file"));
        }
    }
    return files;
}

std::string packageNameFor(const std::vector<std::string>& paths) {
    std::error_code ec;
    if (paths.size() == 1 && fs::is_directory(paths[0], ec)) {
        const fs::path folder = fs::path(paths[0]).lexically_normal();
        // "Trips/Rome/" ends in a slash and has no filename part, so the name comes from its
        // parent path, "Trips/Rome", and is "Rome". The root folder yields an empty name and falls
        // through to the default.
        const std::string name =
            (folder.has_filename() ? folder : folder.parent_path()).filename().string();
        if (!name.empty()) return name;
    }
    return "My Photos";
}

bool readPhotoFile(const std::string& path, Bytes& out, std::string& why) {
    switch (plat::readWholeFile(path, kMaxPhotoBytes, out, why)) {
        case plat::FileReadResult::kRead:
            return true;
        case plat::FileReadResult::kMissing:
            why = "no such file";
            return false;
        // why was handed to readWholeFile and is left as it is.
        case plat::FileReadResult::kRefused:
            return false;
    }
    return false;
}

}  // namespace pack

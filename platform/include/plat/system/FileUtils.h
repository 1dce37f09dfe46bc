#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

// Where the game finds its resources and keeps its private files. Settings of the current
// plat::Runtime, set by the host and the game's start-up on the rendering thread.
class FileUtils {
public:
    // Folder that holds "normal/" and "large/"; a missing trailing "/" is added.
    static void setResourceRoot(std::string root);
    static const std::string& resourceRoot();
    // Sub-directory inside the root for every resource lookup: "normal/" or "large/"
    // (a missing trailing "/" is added; empty means the root itself).
    static void setResourceDirectory(std::string directory);
    static const std::string& resourceDirectory();

    // An absolute path ("/...") comes back unchanged; any other name becomes
    // root + directory + name. Empty stays empty.
    static std::string fullPathForFilename(const std::string& name);
    // The largest resource file (atlas, picture, sound) the platform reads.
    static constexpr std::size_t kMaxResourceBytes = 64u << 20;
    // The whole file at `path` (used as given), read as readWholeFile reads, refused past
    // maxBytes. Empty when missing or refused; a missing file then shows the missing-file
    // notice if that switch is on, a refused one has its log line.
    static std::vector<unsigned char> getFileData(const std::string& path,
                                                  std::size_t maxBytes = kMaxResourceBytes);
    // True when `path` (used as given) names an existing regular file.
    static bool isFileExist(const std::string& path);
    // Removes the high-definition suffix "-hd" from the file name where it stands right
    // before a "." or at the end: "a/b-hd.png" -> "a/b.png", "b-hd.png.cpt" -> "b.png.cpt".
    // Folder names and names without the suffix are unchanged.
    static std::string removeSuffixFromFile(const std::string& path);

    // Missing-file notice: when on (the default), a failed getFileData of a missing file
    // sends one message box through Host ("File not found: <path>", title "Missing file").
    static void setPopupNotify(bool on);
    static bool isPopupNotify();

    // The application's private writable folder; a missing trailing "/" is added. Empty
    // until the host sets it.
    static void setWritablePath(std::string path);
    static const std::string& getWritablePath();
};

}  // namespace plat

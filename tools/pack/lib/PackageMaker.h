#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Photo.h"

namespace pack {

// A package holds at most this many pictures; further photos are left out.
constexpr int kMaxPictures = 128;

// Side of the game's pictures at a scale (1 or 2), in pixels.
constexpr int pictureSide(int scale) { return 300 * scale; }

// The protected files of a package at one scale.
struct PackageFiles {
    std::vector<Bytes> pictures;  // "1.jpg.cpt", "2.jpg.cpt", ...
    Bytes thumb;                  // "thumb.jpg.cpt"
    Bytes info;                   // the information picture "Info/<name>.jpg.cpt"
};

// A package made in memory, ready to install.
struct MadePackage {
    std::string name;
    int count = 0;
    std::map<int, PackageFiles> scales;  // by scale
};

// Hears how the packing goes. Called on the thread that packs.
class PackListener {
public:
    virtual ~PackListener() = default;
    // Photo index (0-based) of total is about to be packed.
    virtual void onPhoto(int /*index*/, int /*total*/, const std::string& /*path*/) {}
    // One line for the player: a file that is skipped and why, or a limit that was reached.
    virtual void onNotice(const std::string& /*line*/) {}
};

// Makes a package one photo at a time, so a host without threads can let the game draw
// between photos. makePackage below is the same in one call.
class PackageBuilder {
public:
    // Fetches a photo's bytes; false, with why, when it cannot.
    using Load = std::function<bool(Bytes& bytes, std::string& why)>;

    // listener is not owned and must outlive this.
    PackageBuilder(const std::string& name, const std::vector<int>& scales, PackListener& listener);
    // Packs photo index (0-based) of total, called label in messages, or skips it with a
    // notice. False, with a notice naming what is left out, once the package is full: the
    // photo is not taken and no later one will be.
    bool add(int index, int total, const std::string& label, const Load& load);
    // Makes the thumbnail and the information picture and hands the package over. False,
    // with why, when no picture was packed.
    bool finish(MadePackage& out, std::string& why);

private:
    MadePackage made_;
    std::vector<int> sorted_;
    std::vector<int> scales_;
    PackListener& listener_;
    std::vector<Photo> artSources_;
};

// Packs the photo files (see listPhotoFiles) into a package called name at the given
// scales: every photo turned upright, cropped to its centred square, scaled to the picture
// side of each scale, encoded and protected, then the thumbnail and the information picture
// made from the first pictures. A photo that cannot be used is skipped with a notice. False,
// with why, when no picture is left.
bool makePackage(const std::string& name, const std::vector<std::string>& files,
                 const std::vector<int>& scales, PackListener& listener, MadePackage& out,
                 std::string& why);

// The same for photos already in memory (the browser hands over bytes, not files); each
// entry is a label for messages and the file's bytes.
bool makePackageFromBytes(const std::string& name,
                          const std::vector<std::pair<std::string, Bytes>>& photos,
                          const std::vector<int>& scales, PackListener& listener, MadePackage& out,
                          std::string& why);

}  // namespace pack

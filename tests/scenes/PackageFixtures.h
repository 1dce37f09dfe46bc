#pragma once

// Picture packages left in a game's storage folder before it starts, in the protected form
// the game reads: pictures, thumbnail, information picture and the installed catalogue.
// Header only.

#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ImageFixtures.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"

namespace scenetest {

inline void WriteProtected(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path + ".cpt", Crypt::SealContainer(bytes, Crypt::ContainerKey()));
}

inline void WriteProtectedText(const std::string& path, const std::string& text) {
    WriteProtected(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// A JPEG of one colour.
inline std::vector<unsigned char> PlainJpeg(int width, int height, fixtures::Rgb colour) {
    return fixtures::makeJpeg(width, height, [colour](int, int) { return colour; });
}

// A catalogue record line of an installed package.
inline std::string PackageRecord(const std::string& name, int count, int version) {
    return "id=0,name=" + name + ",count=" + std::to_string(count) +
           ",version=" + std::to_string(version) + ",price=0,location=,url=";
}

// Pictures 1..count, the thumbnail and the information picture of package name below the
// self storage directory, at the picture sizes of scale.
inline void WritePackageFiles(const std::string& selfDir, const std::string& name, int count,
                              fixtures::Rgb colour, int scale = 1) {
    for (int i = 1; i <= count; ++i)
        WriteProtected(selfDir + name + "/" + std::to_string(i) + ".jpg",
                       PlainJpeg(64 * scale, 64 * scale, colour));
    WriteProtected(selfDir + name + "/thumb.jpg", PlainJpeg(100 * scale, 100 * scale, colour));
    WriteProtected(selfDir + "Info/" + name + ".jpg", PlainJpeg(100 * scale, 80 * scale, colour));
}

// The installed-package catalogue ("package") listing records.
inline void WriteInstalledCatalogue(const std::string& selfDir,
                                    const std::vector<std::string>& records) {
    std::string text = "Package {\n";
    for (const std::string& r : records) text += "\t" + r + "\n";
    WriteProtectedText(selfDir + "package", text + "}\n");
}

// The server's catalogue as a download leaves it ("Info/remotepackage.txt").
inline void WriteReceivedCatalogue(const std::string& selfDir, int version,
                                   const std::vector<std::string>& records) {
    std::string text = "Info{\nversion=" + std::to_string(version) + "\n}\nPackage{\n";
    for (const std::string& r : records) text += r + "\n";
    WriteProtectedText(selfDir + "Info/remotepackage.txt", text + "}\n");
}

}  // namespace scenetest

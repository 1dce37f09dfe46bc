#pragma once

#include <string>

#include "PackageMaker.h"
#include "pictures/PackageInfo.h"

namespace pack {

enum class InstallOutcome {
    kInstalled,
    kExists,  // a package of that name is installed and replacing was not asked for
    kFailed,
};

// True when selfDir (the game's own storage folder, ending in "/") has an installed package
// of that name in its local catalogue, or a folder of that name.
bool packageExists(const std::string& selfDir, const std::string& name);

// Installs the package's files of one scale for the player: its folder selfDir + name, its
// information picture in selfDir + "Info/" and its record in the local catalogue selfDir +
// "package". The folder is written aside and moved into place with one rename; a kill at any
// moment leaves the old state or the whole package once finishInterruptedInstalls has run.
// installed receives the catalogue record that was written.
InstallOutcome installPackage(const std::string& selfDir, const MadePackage& package, int scale,
                              bool replace, PackageInfo& installed, std::string& why);

// Finishes an install that reached its rename and undoes one that did not, removing every
// staging folder, set-aside folder and temporary file an interrupted install left in
// selfDir. To be called before the game reads its catalogue, and before each install.
void finishInterruptedInstalls(const std::string& selfDir);

}  // namespace pack

#pragma once

#include <string>

#include "PackageMaker.h"

namespace packtool {

// Adds the package to the catalogue server's content below root at each scale it was made
// at: root/<scale>/jigsaw/packages/<name>.zip, and its record and information picture in
// root/<scale>/jigsaw/info.zip (a record of the same name is replaced). Every archive is
// written beside its place and renamed over it. False, with why, when one cannot be.
bool addToServer(const std::string& root, const pack::MadePackage& package, std::string& why);

// True when the server can serve the name: 1 to 64 letters, digits, "_" or "-".
bool isServerName(const std::string& name);

}  // namespace packtool

#pragma once

#include <string>
#include <vector>

#include "Photo.h"

namespace pack {

// The files to pack from what the player named: a file as it is, a folder by its JPEG and
// PNG files (by extension, not descending), sorted by name. A path that is neither gets one
// line in skipped.
std::vector<std::string> listPhotoFiles(const std::vector<std::string>& paths,
                                        std::vector<std::string>& skipped);

// The package name for dropped paths: a single folder's own name, otherwise "My Photos".
std::string packageNameFor(const std::vector<std::string>& paths);

// Reads a regular file of photo size whole, without blocking on a pipe or a device.
// False, with why, when it cannot.
bool readPhotoFile(const std::string& path, Bytes& out, std::string& why);

}  // namespace pack

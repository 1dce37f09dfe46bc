#pragma once

#include <string>

namespace hostkit {

// Where the desktop and headless hosts keep their files. Both folders are absolute and end
// in "/".
struct HostPaths {
    // Shared storage root handed to the core: $XDG_DATA_HOME/tessarion/, by default
    // ~/.local/share/tessarion/.
    std::string storageRoot;
    // The platform's private writable path and the user id file: $XDG_CONFIG_HOME/tessarion/,
    // by default ~/.config/tessarion/.
    std::string configDir;
};

// The folders from the environment; relative XDG values are ignored as the XDG rules say.
// Nothing is created.
HostPaths defaultHostPaths();

// dir as an absolute folder name ending in "/" (relative to the working directory);
// "" stays "".
std::string asFolder(const std::string& dir);

// Creates dir and its missing parents; true when it exists as a folder afterwards.
bool makeFolders(const std::string& dir);

// The user id kept in configDir + "user-id": read when the file holds one, otherwise made
// from 16 random bytes of the system (32 lower-case hex digits) and stored atomically.
// When the file cannot be written the new id still serves this run; "" only when no
// random bytes could be read. Temporary files that interrupted writes left in configDir are
// removed first.
std::string loadOrCreateUserId(const std::string& configDir);

}  // namespace hostkit

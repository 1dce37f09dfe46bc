#pragma once

#include <string>

namespace plat {

// Puts the complete folder `staged` in place of the folder `target` (on one file system) so
// that a kill at any moment leaves the old folder or the new one, whole, once the next start
// has called finishInterruptedInstalls on target's parent. Files of the old folder that staged
// lacks (records, saves) are linked into it first, so the new folder keeps them. The old folder
// waits aside as "." + name + ".tessarion-old" until the new one is in, then goes. Another
// write of the game (writeFileAtomically) does not run in between. False, logged under
// "install" and with target as it was, when a step failed.
[[nodiscard]] bool installFolder(const std::string& staged, const std::string& target);

// At start, in folder: finishes the installs a kill interrupted after the new folder was
// complete, undoes the others, and removes what downloads and unpacking left (part files,
// staging folders) and the temporary files of atomic writes. Returns how many were mended.
int finishInterruptedInstalls(const std::string& folder);

// Removes the staging folders an interrupted unpack into the folder `target` left beside it
// ("." + target's name + kUnpackStagingMarker + six letters or digits); other folders' stay.
int removeUnpackStaging(const std::string& target);

// The name a download is written to until it is complete: path + this.
inline constexpr char kDownloadPartSuffix[] = ".part";
// The marker in the name of a folder an archive is unpacked into before it is installed.
inline constexpr char kUnpackStagingMarker[] = ".tessarion-unpack-";

}  // namespace plat

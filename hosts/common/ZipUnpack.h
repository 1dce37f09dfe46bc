#pragma once

#include <string>

namespace hostkit {

// True when an archive entry name stays inside the folder it is unpacked into: relative,
// no ".." component, no backslash (which other systems read as a separator).
bool isSafeEntryName(const std::string& name);

// Unpacks every entry of the zip archive at archivePath into folder (ends in "/" or not),
// keeping the entry paths. The archive is refused whole, with nothing written, when it
// cannot be read or any entry name is unsafe. Each file is written beside its final name
// and renamed into place. False on refusal or on any write failure.
bool unpackZip(const std::string& archivePath, const std::string& folder);

}  // namespace hostkit

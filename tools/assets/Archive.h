#pragma once

#include "Encoders.h"

#include <string>
#include <utility>
#include <vector>

namespace assets {

using ArchiveEntries = std::vector<std::pair<std::string, Bytes>>;

// Writes a zip archive of the entries (stored, not compressed: they are JPEGs and small
// texts) with one fixed time stamp, so the same entries always give the same bytes. The
// archive is written beside path and renamed into place. False, with the reason on stderr,
// when it cannot be written.
bool writeArchive(const std::string& path, const ArchiveEntries& entries);

}  // namespace assets

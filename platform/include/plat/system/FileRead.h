#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

// What readWholeFile found at a path.
enum class FileReadResult {
    kRead,     // bytes hold the whole file (possibly empty)
    kMissing,  // nothing at the path: a normal first start, not logged
    kRefused,  // there but not read (not a regular file, too large, a read error); logged
};

// Reads the whole file at path into bytes, the one way every game file is read. The file is
// opened without blocking (a FIFO or a device never stalls the game), accepted only when the
// open descriptor is a regular file, and refused when it holds more than maxBytes: the size
// is checked before memory is reserved, and the read stops at the bound if the file grows.
// A refusal logs one line under tag naming the path and the reason; bytes are then empty.
[[nodiscard]] FileReadResult readWholeFile(const std::string& path, std::size_t maxBytes,
                                           std::vector<unsigned char>& bytes,
                                           const char* tag = "file");

// The same read for a caller that reports a refusal itself: nothing is logged, and why says
// the reason in a few words ("a folder", "12 bytes, more than ...").
[[nodiscard]] FileReadResult readWholeFile(const std::string& path, std::size_t maxBytes,
                                           std::vector<unsigned char>& bytes, std::string& why);

}  // namespace plat

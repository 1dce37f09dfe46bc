/*
 * Copies whatever the platform reader delivered into the caller's string, replacing its old
 * content even when the read fails.
 */
#include "state/StateFile.h"

#include <vector>

#include "plat/system/FileRead.h"

bool ReadStateFile(const std::string& path, std::size_t maxBytes, const char* tag,
                   std::string& bytes) {
    std::vector<unsigned char> data;
    const bool read = plat::readWholeFile(path, maxBytes, data, tag) == plat::FileReadResult::kRead;
    bytes.assign(data.begin(), data.end());
    return read;
}

#pragma once

#include <cstddef>
#include <string>

// Reads the state file at path whole into bytes, as every game file is read: without
// blocking, a regular file only, at most maxBytes. False when there is nothing to use: a
// missing file (the normal first start) says nothing, anything else gets one line under tag.
bool ReadStateFile(const std::string& path, std::size_t maxBytes, const char* tag,
                   std::string& bytes);

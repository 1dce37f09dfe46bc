#pragma once

#include <iosfwd>
#include <string>

// Opens the state file at path for binary reading. False when it cannot be opened: a file that
// is there but cannot be opened gets a log line under tag; a missing one (the normal first
// start) does not.
bool OpenStateFile(std::ifstream& in, const std::string& path, const char* tag);

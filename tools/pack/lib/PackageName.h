#pragma once

#include <string>

namespace pack {

// The longest package name, in bytes.
constexpr std::size_t kMaxNameBytes = 64;

// True when name can be a package's folder and catalogue name: not empty, not "." or "..",
// no slash or backslash, no leading "@" (which marks the menu's own entries), no control
// characters, no comma or brace and no space at either end (the catalogue's text would read
// it differently), at most kMaxNameBytes.
// Otherwise why says what is wrong.
bool isSafePackageName(const std::string& name, std::string& why);

}  // namespace pack

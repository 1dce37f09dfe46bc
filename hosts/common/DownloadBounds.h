#pragma once

#include <cstdint>
#include <string>

#include "ZipUnpack.h"

namespace hostkit {

// The most bytes the answer to a download into path may have, by what it is: the package
// catalogue ("Info/info.zip") and the more-games list ("More/more.zip") are small archives;
// anything else is a package archive, which may be as large as an archive may unpack to.
std::uint64_t answerByteBound(const std::string& path, const UnpackLimits& limits);

}  // namespace hostkit

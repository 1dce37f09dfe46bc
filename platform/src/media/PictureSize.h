#pragma once

#include <string>

namespace plat {

// Whether a width x height picture may be made: sides within Image::kMaxSide and no more
// pixels than Image::maxPixels(). Asked before any pixel buffer is reserved, so that a header
// that lies costs no memory. On refusal `why` names the size and the limit, for the caller's
// log line. Internal to the platform.
bool pictureSizeAllowed(long long width, long long height, std::string& why);

}  // namespace plat

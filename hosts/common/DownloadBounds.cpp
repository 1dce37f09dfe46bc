#include "DownloadBounds.h"

#include <algorithm>

namespace hostkit {

namespace {

// Catalogues and lists hold tens of kilobytes; this leaves room for far larger ones.
constexpr std::uint64_t kListBytes = 8u << 20;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::uint64_t answerByteBound(const std::string& path, const UnpackLimits& limits) {
    const bool list = endsWith(path, "/Info/info.zip") || endsWith(path, "/More/more.zip");
    return list ? std::min(kListBytes, limits.maxTotalBytes) : limits.maxTotalBytes;
}

}  // namespace hostkit

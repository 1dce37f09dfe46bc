#include "FontMatch.h"
#include "plat/system/FileUtils.h"

namespace plat {

// The page bundles the two Debian fonts the desktop resolves to; "Arial" and its metric
// twin Liberation Sans get Liberation Sans, every other family DejaVu Sans.
std::string matchFontFamily(const std::string& family) {
    const bool sans = family == "Arial" || family == "Liberation Sans";
    const std::string path = sans ? "/fonts/LiberationSans-Regular.ttf" : "/fonts/DejaVuSans.ttf";
    return FileUtils::isFileExist(path) ? path : std::string();
}

}  // namespace plat

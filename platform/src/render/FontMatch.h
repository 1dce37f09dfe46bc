#pragma once

#include <string>

namespace plat {

// Path of the installed font file that best matches a family name; empty when none
// matches. The desktop form asks fontconfig; the browser form knows the fonts the page
// bundles.
std::string matchFontFamily(const std::string& family);

}  // namespace plat

#pragma once

#include <string>

namespace assets {

// Draws what the catalogue server offers into ROOT/<scale>/ for scales 1 and 2:
//   jigsaw/info.zip             the package catalogue and one information picture a package
//   jigsaw/packages/NAME.zip    a package: NAME/1.jpg.cpt .. NAME/N.jpg.cpt, NAME/thumb.jpg.cpt
//   more/more.zip               the more-games list "zzz.txt.cpt" with its icons
// False when a file could not be written.
bool writeServerContent(const std::string& root);

}  // namespace assets

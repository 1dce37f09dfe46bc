#pragma once

#include "Raster.h"

#include <string>
#include <vector>

namespace assets {

// The picture packages the catalogue server offers. Every picture is 300 x 300 design
// units, drawn from its number alone, so both scales show the same composition.
struct ServerPackage {
    const char* name;  // directory, archive and title of the package
    int id;
    int version;
    int count;
    Pixels (*picture)(int number, int scale);  // number 1 .. count
};

const std::vector<ServerPackage>& serverPackages();

Pixels nightSkyPicture(int number, int scale);
Pixels reefPicture(int number, int scale);
Pixels summitPicture(int number, int scale);
Pixels mosaicPicture(int number, int scale);

}  // namespace assets

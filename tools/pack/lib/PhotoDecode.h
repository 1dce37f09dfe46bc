#pragma once

#include <string>

#include "Photo.h"

namespace pack {

// A photo as it was stored, with what its EXIF block says about turning it upright.
struct DecodedPhoto {
    Photo photo;
    int orientation = 1;  // EXIF orientation, 1 to 8
    int storedWidth = 0;  // before any scaling in the decoder
    int storedHeight = 0;
};

// Decodes a JPEG (baseline or progressive; RGB, grey or CMYK) or a PNG (alpha is laid over
// white) from bytes. A JPEG is scaled down by the decoder itself as far as it can while
// its short side keeps at least minShortSide pixels. False, with why set to a short reason
// for the player, when the bytes are no such picture, are cut short or corrupt, are too
// large to decode, or the short side is below minShortSide.
bool decodePhoto(const Bytes& bytes, int minShortSide, DecodedPhoto& out, std::string& why);

}  // namespace pack

#pragma once

#include <string>
#include <vector>

#include "plat/core/Geometry.h"

namespace plat {

// One frame of an atlas as the description gives it, in texture pixels with the origin at the
// top left of the texture (frame), and the untrimmed size and the trim offset of the picture.
struct AtlasFrameRecord {
    std::string name;  // full key, e.g. "progressmark1.png"
    Rect frame;        // "{{x,y},{w,h}}"; when rotated, w and h are the unrotated size
    Point offset;      // "{x,y}"
    bool rotated = false;
    Size sourceSize;  // "{w,h}"
};

struct AtlasDescription {
    std::vector<AtlasFrameRecord> frames;  // in document order
    std::string textureFileName;           // from metadata/textureFileName; empty when absent
};

// Parses an XML property-list atlas description: a top-level dictionary with a "frames"
// dictionary of frame name -> dictionary with the keys frame, offset, rotated (<true/> or
// <false/>), sourceSize, all required. Numbers may be decimals and have spaces around them;
// sizes may not be negative. Anything wrong (broken XML, no "frames", a missing key, a
// malformed or negative rectangle, a duplicate name) fails the whole description: false, and
// `out` is left empty.
[[nodiscard]] bool parseAtlasPlist(const std::string& xml, AtlasDescription& out);

}  // namespace plat

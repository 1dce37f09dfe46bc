#pragma once

#include <cstddef>

namespace pack {

// The orientation tag (1 to 8) of an APP1 segment's payload, as a camera writes it:
// "Exif\0\0", then a TIFF header in either byte order whose first directory holds the tag.
// 1 (upright) when the payload is no EXIF block, has no such tag, or is cut short.
int exifOrientation(const unsigned char* payload, std::size_t size);

}  // namespace pack

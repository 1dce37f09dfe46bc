#pragma once

#include "Photo.h"

namespace pack {

// Baseline JPEG of the photo (4:2:0, no metadata beyond the JFIF header). Empty only when
// the photo is empty.
Bytes encodeJpeg(const Photo& photo, int quality = 90);

}  // namespace pack

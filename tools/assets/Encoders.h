#pragma once

#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

using Bytes = std::vector<std::uint8_t>;

// PNG of an RGB or RGBA picture; no time or text chunks, so equal pixels give equal bytes.
Bytes encodePng(const Pixels& pixels);
// Baseline JPEG of an RGB picture at a fixed quality, no metadata beyond the JFIF header.
Bytes encodeJpeg(const Pixels& pixels, int quality = 90);
// 16-bit PCM mono WAV of samples in -1 .. 1 (clipped).
Bytes encodeWav(const std::vector<float>& samples, int sampleRate);
// MP3 through the lame program with fixed options. Returns empty bytes when lame fails.
Bytes encodeMp3(const std::vector<float>& samples, int sampleRate, const std::string& workDir);

// Protected container of the payload under the build's container key.
Bytes protect(const Bytes& payload);

}  // namespace assets

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace restest {

using Bytes = std::vector<std::uint8_t>;

struct Decoded {
    int width = 0;
    int height = 0;
    int channels = 0;  // 3 (RGB) or 4 (RGBA)
    Bytes pixels;      // rows top first
    std::uint8_t alpha(int x, int y) const {
        return pixels[(std::size_t(y) * width + x) * channels + channels - 1];
    }
};

// The resource folder of the build, "normal/" or "large/" for scale 1 or 2.
std::string resourceDir(int scale);
// The catalogue server's folder of the build for scale 1 or 2, ending in a slash.
std::string serverDir(int scale);
Bytes readFile(const std::string& path);  // empty when missing
// One entry of a zip archive; empty when the archive or the entry is missing.
Bytes readZipEntry(const std::string& archive, const std::string& entry);
// Deciphers a protected container with the container key; false when it does not check.
bool openContainer(Bytes& bytes);
// Whole-file decoders; false for anything they cannot read.
bool decodePng(const Bytes& bytes, Decoded& out);
bool decodeJpeg(const Bytes& bytes, Decoded& out);

}  // namespace restest

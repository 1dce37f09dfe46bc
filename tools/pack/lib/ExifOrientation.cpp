/*
 * Finds the orientation in an EXIF payload without interpreting its other tags. exifOrientation
 * checks the header, takes the byte order from the letters II or MM, follows the offset to the
 * first directory and scans its entries. The reads behind those letters go through TiffReader, so
 * an offset beyond the block ends in a failed read and the answer 1. Offsets count from the start
 * of the TIFF block, not of the payload.
 */
#include "ExifOrientation.h"

#include <cstdint>
#include <cstring>

namespace pack {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kEntrySize = 12;

// Reads the TIFF block's integers in its own byte order, never past its end.
class TiffReader {
public:
    TiffReader(const unsigned char* data, std::size_t size, bool bigEndian)
        : m_data(data), m_size(size), m_big(bigEndian) {}

    bool u16(std::size_t at, std::uint16_t& value) const {
        // Compares by subtraction because at + 2 could wrap round for a huge offset.
        if (at > m_size || m_size - at < 2) return false;
        const unsigned a = m_data[at], b = m_data[at + 1];
        value = static_cast<std::uint16_t>(m_big ? (a << 8) | b : (b << 8) | a);
        return true;
    }
    bool u32(std::size_t at, std::uint32_t& value) const {
        std::uint16_t first = 0, second = 0;
        if (!u16(at, first) || !u16(at + 2, second)) return false;
        value =
            m_big ? (std::uint32_t(first) << 16) | second : (std::uint32_t(second) << 16) | first;
        return true;
    }

private:
    const unsigned char* m_data;
    std::size_t m_size;
    bool m_big;
};

}  // namespace

int exifOrientation(const unsigned char* payload, std::size_t size) {
    static const unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    // The 8 further bytes are the TIFF header, so the two byte order letters can be read directly.
    if (!payload || size < sizeof kExifHeader + 8 ||
        std::memcmp(payload, kExifHeader, sizeof kExifHeader) != 0)
        return 1;
    const unsigned char* tiff = payload + sizeof kExifHeader;
    const std::size_t tiffSize = size - sizeof kExifHeader;
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        bigEndian = true;
    } else if (tiff[0] != 'I' || tiff[1] != 'I') {
        return 1;
    }
    const TiffReader reader(tiff, tiffSize, bigEndian);
    std::uint16_t magic = 0, entries = 0;
    std::uint32_t directory = 0;
    if (!reader.u16(2, magic) || magic != 42 || !reader.u32(4, directory) ||
        !reader.u16(directory, entries))
        return 1;
    for (std::uint16_t i = 0; i < entries; ++i) {
        // Two bytes of entry count precede the entries: with the directory at 8, entry 1 starts at
        // 8 + 2 + 12 = 22.
        const std::size_t entry = std::size_t(directory) + 2 + std::size_t(i) * kEntrySize;
        std::uint16_t tag = 0, type = 0, value = 0;
        if (!reader.u16(entry, tag) || !reader.u16(entry + 2, type)) return 1;
        if (tag != kOrientationTag) continue;
        // The value follows tag, type and a four-byte count. A short fills the first two bytes of
        // its four-byte field in either byte order, so it is read as 16 bits.
        if (type != kShortType || !reader.u16(entry + 8, value)) return 1;
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

}  // namespace pack

#pragma once

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

// Writes a zip archive with the given (name, content) entries; names ending in "/" become
// folder entries. Names are stored exactly as given, hostile ones included.
inline void makeZip(const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) throw std::runtime_error("zip_open failed");
    for (const auto& [name, content] : entries) {
        if (!name.empty() && name.back() == '/') {
            zip_dir_add(z, name.c_str(), ZIP_FL_ENC_RAW);
            continue;
        }
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            zip_discard(z);
            throw std::runtime_error("zip_file_add failed for " + name);
        }
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
}

inline std::string zipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    TempDir dir;
    makeZip(dir.path() + "a.zip", entries);
    return readFile(dir.path() + "a.zip");
}

// The little-endian number of size bytes at offset at.
inline std::uint32_t zipLe(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

// The offset of the header with the given signature whose entry name, of the length stored
// at lengthAt, starts at nameAt.
inline std::size_t findZipHeader(const std::string& zip, const std::string& signature,
                                 std::size_t lengthAt, std::size_t nameAt,
                                 const std::string& name) {
    for (std::size_t at = zip.find(signature); at != std::string::npos;
         at = zip.find(signature, at + 1)) {
        if (zipLe(zip, at + lengthAt, 2) == name.size() &&
            zip.compare(at + nameAt, name.size(), name) == 0) {
            return at;
        }
    }
    throw std::runtime_error("no zip header for " + name);
}

// Makes both headers of entry name claim size unpacked bytes, whatever its data holds.
inline void claimUnpackedSize(std::string& zip, const std::string& name, std::uint32_t size) {
    for (const std::size_t field : {findZipHeader(zip, "PK\x03\x04", 26, 30, name) + 22,
                                    findZipHeader(zip, "PK\x01\x02", 28, 46, name) + 24}) {
        for (std::size_t i = 0; i < 4; ++i) zip.at(field + i) = static_cast<char>(size >> (8 * i));
    }
}

// Flips a byte in the middle of the stored data of entry name, so that reading it fails.
inline void corruptEntryData(std::string& zip, const std::string& name) {
    const std::size_t local = findZipHeader(zip, "PK\x03\x04", 26, 30, name);
    const std::size_t data = local + 30 + zipLe(zip, local + 26, 2) + zipLe(zip, local + 28, 2);
    zip.at(data + zipLe(zip, local + 18, 4) / 2) ^= 0x55;
}

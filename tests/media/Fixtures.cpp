/*
 * Makes throwaway folders and WAV data for the media tests. A folder is created by the
 * constructor, filled through write, which returns full paths, and deleted with its contents by
 * the destructor. Setup failures are thrown, while cleanup errors are swallowed.
 */
#include "Fixtures.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fixtures {

// mkdtemp replaces the X's in place, so it needs a writable buffer, and the terminator has to be
// added by hand.
TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tessarion-media-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("no temporary folder");
    path_ = std::string(buf.data()) + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, as a destructor must not throw.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::string full = path_ + name;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::FILE* f = std::fopen(full.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + full);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return full;
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
    return write(name, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> makeWav(int sampleRate, int samples) {
    std::vector<unsigned char> out;
    // WAV fields are little-endian, so the low byte goes first.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 + 24 + 8 = 36 before the data.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    // The sign flips every 50 samples, between -8192 (0xE000) and +8192.
    for (int i = 0; i < samples; ++i) u16((i / 50) % 2 ? 0x2000 : 0xE000);
    return out;
}

}  // namespace fixtures

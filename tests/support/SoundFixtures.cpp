/*
 * Builds a small WAV file in memory, field by field in little-endian order, so that no sound file
 * has to be kept on disk.
 */
#include "SoundFixtures.h"

namespace fixtures {

std::vector<unsigned char> makeWav(int sampleRate, int samples) {
    std::vector<unsigned char> out;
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
    // The RIFF size counts what follows its own field: 36 header bytes plus the samples, so 100
    // samples give 236.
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
    // The level flips every 50 samples, so a full wave takes 100; 0xE000 is -8192 as a signed
    // sample.
    for (int i = 0; i < samples; ++i) u16((i / 50) % 2 ? 0x2000 : 0xE000);
    return out;
}

}  // namespace fixtures

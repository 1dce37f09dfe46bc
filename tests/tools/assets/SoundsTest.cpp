/*
 * Checks the sound files of both scales from their raw bytes, without a decoder. The effects are
 * read as wave files with a fixed 44-byte header, whose fields give the format and length, and
 * their samples are scanned for loudness. The music files are timed from the bit rate in their
 * first frame header and the file size.
 */
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace restest;

namespace {

unsigned le32(const Bytes& b, std::size_t at) {
    // The top byte is made unsigned before the shift, as a value of 128 or more would otherwise
    // run into the sign bit of int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (unsigned(b[at + 3]) << 24);
}
unsigned le16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

// Seconds of an MPEG-1 layer III stream of constant bit rate, from its first frame header;
// negative when the file does not start with one.
double mp3Seconds(const Bytes& b) {
    // The mask ignores the lowest bit, which says whether a checksum follows, so both FA and FB
    // pass.
    if (b.size() < 4 || b[0] != 0xFF || (b[1] & 0xFE) != 0xFA) return -1;
    static const int kKbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                  112, 128, 160, 192, 224, 256, 320, 0};
    // The upper four bits choose the rate; the entries of 0 stand for indexes without a fixed
    // rate. Index 9 is 128 kbit/s, so 480000 bytes last 480000 * 8 / 128000 = 30 seconds.
    const int kbps = kKbps[b[2] >> 4];
    if (kbps == 0) return -1;
    return double(b.size()) * 8 / (kbps * 1000.0);
}

}  // namespace

TEST(SoundsTest, EffectsArePcmWavesOfAFractionOfASecond) {
    for (int scale = 1; scale <= 2; ++scale)
        for (const char* name : {"click.wav", "slide.wav", "hit.wav", "placed.wav"}) {
            const Bytes b = readFile(resourceDir(scale) + name);
            // Fatal, since the reads below use fixed offsets within the first 44 bytes.
            ASSERT_GT(b.size(), 44u) << name;
            EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0) << name;
            EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0) << name;
            EXPECT_EQ(le16(b, 20), 1u) << name;   // PCM
            EXPECT_EQ(le16(b, 34), 16u) << name;  // bits per sample
            const unsigned rate = le32(b, 24), bytes = le32(b, 40);
            EXPECT_EQ(bytes + 44, b.size()) << name;
            // Offset 32 holds the bytes of one sample over all channels: at 22050 Hz and 2 bytes,
            // 4410 bytes last 0.1 seconds.
            const double seconds = double(bytes) / (rate * le16(b, 32));
            EXPECT_GT(seconds, 0.02) << name;
            EXPECT_LT(seconds, 0.5) << name;
            // Not silent: some sample reaches a quarter of full scale.
            int peak = 0;
            for (std::size_t i = 44; i + 1 < b.size(); i += 2)
                peak = std::max(peak, std::abs(int(int16_t(le16(b, i)))));
            EXPECT_GT(peak, 8000) << name;
        }
}

TEST(SoundsTest, MusicLoopsForAtLeastTwentySecondsAndTheFanfareIsShort) {
    for (int scale = 1; scale <= 2; ++scale) {
        const double music = mp3Seconds(readFile(resourceDir(scale) + "background1.mp3"));
        EXPECT_GE(music, 20.0);
        const double fanfare = mp3Seconds(readFile(resourceDir(scale) + "victory.mp3"));
        EXPECT_GT(fanfare, 1.0);
        EXPECT_LT(fanfare, 6.0);
    }
}

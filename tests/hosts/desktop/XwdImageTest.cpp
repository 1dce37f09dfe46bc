/*
 * Builds small xwd dumps in memory and reads them back through XwdImage, so neither an X server
 * nor a sample file is needed. DumpShape holds what varies between dumps, and dump() turns it into
 * the bytes of a fixed 2 x 2 picture. Its defaults make a readable dump, so a case sets only what
 * differs. One test compares the pixels of good dumps, the other expects bad ones to be refused
 * with a reason.
 */
#include "XwdImage.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The fields are not checked against each other: a change of bitsPerPixel needs a stride that
// still holds two pixels.
struct DumpShape {
    std::uint32_t bitsPerPixel = 32;
    bool msbFirst = false;
    std::uint32_t stride = 12;  // two 4-byte pixels and 4 bytes of padding
    std::uint32_t colours = 2;  // colour map entries before the rows
    std::uint32_t visualClass = 4;
    std::uint32_t version = 7;
};

// Header words and the map's pixel numbers are big-endian whatever msbFirst says; that flag
// governs the pixel rows only.
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xff);
}

// A 2 x 2 dump: red, green / blue, grey, with red in the top bits as X servers send it.
std::string dump(const DumpShape& s) {
    const std::string name = "Tessarion";
    std::string out;
    // 25 words of 4 bytes, then the 9 letters of the name and its closing zero: 110. It must match
    // what is appended below, as the reader looks for the colour map at this offset.
    const std::uint32_t header = 100 + static_cast<std::uint32_t>(name.size()) + 1;
    const std::uint32_t fields[25] = {header,   s.version,
                                      2,        24,
                                      2,        2,
                                      0,        s.msbFirst ? 1u : 0u,
                                      32,       0,
                                      32,       s.bitsPerPixel,
                                      s.stride, s.visualClass,
                                      0xff0000, 0x00ff00,
                                      0x0000ff, 8,
                                      256,      s.colours,
                                      2,        2,
                                      10,       20,
                                      0};
    for (std::uint32_t f : fields) put32(out, f);
    out += name;
    out += '\0';
    // An inverted ramp: only a DirectColor dump reads its pixels through it.
    for (std::uint32_t i = 0; i < s.colours; ++i) {
        put32(out, i);
        // Times 257 repeats a byte in both halves of the 16-bit value: entry 0 holds 0xffff and
        // entry 128 holds 0x7f7f, so the high byte is 255 - i.
        const std::uint32_t v = (255 - i % 256) * 257;
        for (int channel = 0; channel < 3; ++channel) {
            out += static_cast<char>(v >> 8);
            out += static_cast<char>(v & 0xff);
        }
        out += "\x07";  // flags: red, green and blue are set
        out += '\0';
    }
    const std::uint32_t pixels[4] = {0xff0000, 0x00ff00, 0x0000ff, 0x808080};
    const std::uint32_t bytes = s.bitsPerPixel / 8;
    for (int row = 0; row < 2; ++row) {
        std::string line;
        for (int col = 0; col < 2; ++col) {
            const std::uint32_t p = pixels[row * 2 + col];
            for (std::uint32_t i = 0; i < bytes; ++i) {
                const std::uint32_t shift = s.msbFirst ? 8 * (bytes - 1 - i) : 8 * i;
                line += static_cast<char>(p >> shift & 0xff);
            }
        }
        // The filler is not zero, so a reader that took padding for pixels would get wrong
        // colours. A stride shorter than the row cuts it instead.
        line.resize(s.stride, '\x7f');
        out += line;
    }
    return out;
}

TEST(XwdImage, ReadsRowsInEitherByteOrderPastTheColourMapAndPadding) {
    DumpShape lsb32;
    DumpShape msb24;
    msb24.bitsPerPixel = 24;
    msb24.msbFirst = true;
    // Two 3-byte pixels take 6 bytes, which leaves 2 of padding.
    msb24.stride = 8;
    msb24.colours = 0;
    DumpShape direct;
    direct.visualClass = 5;
    // One entry for each 8-bit value; with fewer, high values would all land on the last entry.
    direct.colours = 256;
    const struct {
        DumpShape shape;
        bool throughMap;
    } cases[] = {{lsb32, false}, {msb24, false}, {direct, true}};
    for (const auto& c : cases) {
        XwdImage image;
        std::string why;
        ASSERT_TRUE(image.parse(dump(c.shape), why)) << why;
        ASSERT_EQ(image.width(), 2);
        ASSERT_EQ(image.height(), 2);
        const Rgb want[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
        for (int i = 0; i < 4; ++i) {
            const Rgb got = image.at(i % 2, i / 2);
            // Undoes the inverted ramp: a red of 255 reads entry 255, which holds 0, and 255 - 0
            // is 255 again. A DirectColor dump read without its map would fail here.
            auto seen = [&](int v) { return c.throughMap ? 255 - v : v; };
            const std::string where = "visual " + std::to_string(c.shape.visualClass) + " bpp " +
                                      std::to_string(c.shape.bitsPerPixel) + " pixel " +
                                      std::to_string(i);
            EXPECT_EQ(seen(got.r), want[i].r) << where;
            EXPECT_EQ(seen(got.g), want[i].g) << where;
            EXPECT_EQ(seen(got.b), want[i].b) << where;
        }
    }
}

TEST(XwdImage, RefusesDumpsItCannotReadWhole) {
    DumpShape palette;
    palette.visualClass = 3;  // PseudoColor
    DumpShape oldVersion;
    oldVersion.version = 6;
    DumpShape directWithoutMap;
    directWithoutMap.visualClass = 5;
    directWithoutMap.colours = 0;
    DumpShape narrowRows;
    narrowRows.stride = 7;  // less than two 4-byte pixels
    // This is 110 + 2 * 12 + 2 * 12 = 158 bytes. Cut to 60 it ends inside the header; cut to 157
    // it lacks one byte of padding, and that must be refused too.
    const std::string whole = dump(DumpShape{});
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut", whole.substr(0, 60)},
        {"last row cut", whole.substr(0, whole.size() - 1)},
        {"palette visual", dump(palette)},
        {"version 6", dump(oldVersion)},
        {"DirectColor without a colour map", dump(directWithoutMap)},
        {"rows narrower than the picture", dump(narrowRows)},
    };
    for (const auto& c : cases) {
        XwdImage image;
        std::string why;
        EXPECT_FALSE(image.parse(c.bytes, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(image.width(), 0) << c.what;
    }
}

}  // namespace

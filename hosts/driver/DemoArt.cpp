/*
 * Makes the demo's pictures, the atlas description and the click sound in memory, without reading
 * any file. drawDemoAtlas places the frames and returns their list, which atlasPlist turns into
 * text, so both must be given the frames and canvas size of the same drawing. The digit atlas is
 * built from the segment table in digitSegmentLit, and segmentCentre repeats its geometry for
 * callers that probe the result.
 */
#include "DemoArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/LittleEndian.h"

namespace driver {

void Canvas::fill(int x, int y, int w, int h, Rgba c) {
    // Clipping before the loops keeps every index inside pixels: x = -5 with w = 10 paints columns
    // 0 to 4, and a rectangle wholly outside leaves the loops empty. Pixels are overwritten, alpha
    // included, not blended.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * width + px) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

// Unlike fill, this does not clip, so x and y must already lie inside the canvas.
Rgba Canvas::at(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Canvas drawDemoAtlas(int scale, std::vector<AtlasFrame>& frames) {
    using namespace demo_sizes;
    namespace c = demo_colors;
    const int s = scale;
    // One row of frames, a 2-pixel gap between them so sampling never bleeds.
    frames = {
        {"demo_square.png", 0, 0, kSquare * s, kSquare * s},
        {"demo_bar.png", 0, 0, kBarW * s, kBarH * s},
        {"demo_button1.png", 0, 0, kButtonW * s, kButtonH * s},
        {"demo_button2.png", 0, 0, kButtonW * s, kButtonH * s},
        {"demo_button3.png", 0, 0, kButtonW * s, kButtonH * s},
        {"demo_flag.png", 0, 0, kFlagW * s, kFlagH * s, true},
    };
    // Packs left to right. At scale 1 the frames start at x = 0, 62, 144, 246, 348 and 450; the
    // flag takes only 20 columns because it is stored turned, so the canvas is 472 x 60, last gap
    // included.
    int x = 0, height = 0;
    for (AtlasFrame& f : frames) {
        f.x = x;
        const int storedW = f.rotated ? f.h : f.w;
        const int storedH = f.rotated ? f.w : f.h;
        x += storedW + 2;
        height = std::max(height, storedH);
    }
    Canvas atlas(x, height);
    // Matched by index to the first five frames, so both lists must keep the same order. The flag
    // is left out because its stored rectangle has w and h swapped.
    const Rgba fills[] = {c::kSquare, c::kBar, c::kButton, c::kButtonHeld, c::kButtonOff};
    for (std::size_t i = 0; i < 5; ++i) {
        const AtlasFrame& f = frames[i];
        atlas.fill(f.x, f.y, f.w, f.h, fills[i]);
    }
    // A dark mark in the square's top-left quarter shows which way up it is drawn.
    atlas.fill(frames[0].x + 5 * s, 5 * s, 10 * s, 10 * s, Rgba{20, 20, 20, 255});

    // The flag is stored turned clockwise: upright (u, v) lands on (h - 1 - v, u).
    const AtlasFrame& flag = frames[5];
    // At scale 1 the flag is 40 x 20: upright (0, 0) goes to column 19, row 0 of its stored area,
    // and (39, 19) to column 0, row 39.
    for (int v = 0; v < flag.h; ++v) {
        for (int u = 0; u < flag.w; ++u) {
            const bool left = u < flag.w / 2, top = v < flag.h / 2;
            const Rgba q =
                top ? (left ? c::kFlagTL : c::kFlagTR) : (left ? c::kFlagBL : c::kFlagBR);
            atlas.fill(flag.x + flag.h - 1 - v, flag.y + u, 1, 1, q);
        }
    }
    return atlas;
}

std::string atlasPlist(const std::vector<AtlasFrame>& frames, const std::string& textureFile,
                       int width, int height) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    // snprintf cuts an entry at 511 characters, so frame names and textureFile have to stay short.
    char buf[512];
    for (const AtlasFrame& f : frames) {
        // Width and height stay upright even for a turned frame: the flag at scale 1 is written as
        // {{450,0},{40,20}} with rotated true, although it covers 20 x 40 pixels.
        std::snprintf(buf, sizeof buf,
                      "<key>%s</key>\n<dict>\n"
                      "<key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                      "<key>offset</key><string>{0,0}</string>\n"
                      "<key>rotated</key><%s/>\n"
                      "<key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n"
                      "<key>sourceSize</key><string>{%d,%d}</string>\n"
                      "</dict>\n",
                      f.name.c_str(), f.x, f.y, f.w, f.h, f.rotated ? "true" : "false", f.w, f.h,
                      f.w, f.h);
        xml += buf;
    }
    std::snprintf(buf, sizeof buf,
                  "</dict>\n<key>metadata</key>\n<dict>\n"
                  "<key>format</key><integer>2</integer>\n"
                  "<key>size</key><string>{%d,%d}</string>\n"
                  "<key>textureFileName</key><string>%s</string>\n"
                  "</dict>\n</dict>\n</plist>\n",
                  width, height, textureFile.c_str());
    xml += buf;
    return xml;
}

bool digitSegmentLit(char digit, char segment) {
    static const char* const lit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    // Guards the table index, and also keeps a zero segment from strchr, which would match the
    // string's terminator.
    if (digit < '0' || digit > '9' || segment < 'a' || segment > 'g') return false;
    return std::strchr(lit[digit - '0'], segment) != nullptr;
}

// Each centre is the middle of the matching box in drawDigitAtlas and must move with it: b is the
// box (7, 2, 2, 8), so its centre is (8, 6). Any letter outside a to f gets the centre of g.
void segmentCentre(char segment, float& x, float& y) {
    // Cell 10 x 20: segments 2 units thick, verticals in columns 1..3 and 7..9.
    switch (segment) {
        case 'a':
            x = 5, y = 2;
            break;
        case 'b':
            x = 8, y = 6;
            break;
        case 'c':
            x = 8, y = 14;
            break;
        case 'd':
            x = 5, y = 18;
            break;
        case 'e':
            x = 2, y = 14;
            break;
        case 'f':
            x = 2, y = 6;
            break;
        default:
            x = 5, y = 10;
            break;
    }
}

Canvas drawDigitAtlas(int scale) {
    using namespace demo_sizes;
    const int s = scale;
    // The characters follow each other in code order from '.', so a cell's index is the code minus
    // that of '.': '7' is 55 - 46 = 9. The count drops the string's terminator.
    const char glyphs[] = "./0123456789";
    const int count = static_cast<int>(sizeof glyphs) - 1;
    Canvas canvas(kDigitW * s * count, kDigitH * s);
    const Rgba ink = demo_colors::kGlyph;
    for (int i = 0; i < count; ++i) {
        const int ox = i * kDigitW * s;
        auto box = [&](int x, int y, int w, int h) {
            canvas.fill(ox + x * s, y * s, w * s, h * s, ink);
        };
        const char c = glyphs[i];
        if (c == '.') {
            box(4, 17, 2, 2);
            continue;
        }
        if (c == '/') {
            // Eight 2 x 2 blocks step one unit left and two down, from (7, 2) to (0, 16).
            for (int k = 0; k < 8; ++k) box(7 - k, 2 + 2 * k, 2, 2);
            continue;
        }
        // Horizontal bars span columns 2..8, verticals rows 2..9 and 11..18.
        if (digitSegmentLit(c, 'a')) box(2, 1, 6, 2);
        if (digitSegmentLit(c, 'g')) box(2, 9, 6, 2);
        if (digitSegmentLit(c, 'd')) box(2, 17, 6, 2);
        if (digitSegmentLit(c, 'f')) box(1, 2, 2, 8);
        if (digitSegmentLit(c, 'b')) box(7, 2, 2, 8);
        if (digitSegmentLit(c, 'e')) box(1, 10, 2, 8);
        if (digitSegmentLit(c, 'c')) box(7, 10, 2, 8);
    }
    return canvas;
}

std::vector<std::uint8_t> clickWav() {
    const std::uint32_t rate = 22050;
    // Integer division gives 1837 samples, about 83 ms. That makes 3674 data bytes and a RIFF size
    // of 3710, which leaves out the first 8 bytes of the file.
    const std::uint32_t samples = rate / 12;
    std::vector<std::uint8_t> wav;
    auto u32 = [&](std::uint32_t v) { fund::AppendLe32(wav, v); };
    auto u16 = [&](std::uint16_t v) { fund::AppendLe16(wav, v); };
    // Copies exactly four characters, so "fmt " needs its trailing space.
    auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // one 16-bit channel and must change together.
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // 880 Hz, fading out so it ends without a pop.
        const double t = static_cast<double>(i) / rate;
        const double fade = 1.0 - static_cast<double>(i) / samples;
        const double v = std::sin(2 * 3.14159265358979 * 880 * t) * fade * 0.4;
        // The 0.4 keeps peaks within about 13106. Going through int16_t first preserves the bits
        // of negative samples, since converting a negative double straight to an unsigned type is
        // undefined.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)));
    }
    return wav;
}

}  // namespace driver

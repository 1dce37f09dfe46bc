// "Summits": mountain landscapes at eight times of day, each over a valley of its own
// (a lake, pines, a glacier, a village, a river, a waterfall, a road, a meadow).
#include "Random.h"
#include "SceneDetail.h"
#include "ServerPictures.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// Side of the picture in design units; the canvas takes the scale separately, so coordinates here
// are the same at both scales.
constexpr double kSide = 300;

// The palette of one hour. The far and near colours are the rock and foothill tones between which
// the ranges are mixed, and the sun's colour also tints snow and glacier. The night flag swaps
// clouds for stars.
struct Light {
    Colour skyTop, skyLow, sun, far, near;
    double sunX, sunY, sunRadius;
    bool night;
};

// Dawn, morning, noon, afternoon, golden hour, sunset, dusk, night.
const Light kLights[8] = {
    {hex(0x40507A), hex(0xF6B38E), hex(0xFFE0B0), hex(0x8A7FA0), hex(0x3C3A55), 70, 190, 12, false},
    {hex(0x6FB1E8), hex(0xE3F1FA), hex(0xFFFBE6), hex(0x8FA7C0), hex(0x3E5A4A), 60, 70, 14, false},
    {hex(0x2D7DD2), hex(0xA9D6F5), hex(0xFFFFF5), hex(0x7E9CB8), hex(0x2F5B3A), 170, 40, 13, false},
    {hex(0x4A90D9), hex(0xD7E9F7), hex(0xFFF6D5), hex(0x8CA0B8), hex(0x425E3C), 240, 80, 14, false},
    {hex(0x5C7DB8), hex(0xFFD08A), hex(0xFFE29A), hex(0xB08A7A), hex(0x4E3D2E), 230, 150, 16,
     false},
    {hex(0x3B2E5A), hex(0xFF7E4F), hex(0xFFC56E), hex(0x7A4A6A), hex(0x2E1F2E), 150, 175, 20,
     false},
    {hex(0x1B2245), hex(0x8E5B8C), hex(0xF4D6A0), hex(0x4A3E66), hex(0x1C1830), 200, 60, 8, false},
    {hex(0x050A1E), hex(0x1A2A55), hex(0xEEF0FF), hex(0x2A3558), hex(0x0D1222), 80, 60, 11, true},
};

void disc(cairo_t* cr, double x, double y, double r, const Colour& c) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColour(cr, c);
    cairo_fill(cr);
}

// Returns a skyline as 129 y values, one a column. Y grows downwards, so a smaller value is a
// higher summit. The 128 intervals are a power of two, which lets the roughness loop halve its
// step evenly.
std::vector<double> profile(Random& rnd, double base, double rough, int peaks) {
    std::vector<double> h(129, base);
    // A few distinct peaks first, then midpoint roughness on top.
    for (int p = 0; p < peaks; ++p) {
        // The position and width are in columns, the height in design units. Each peak is a tent:
        // with height 50 and width 20, a column 10 away from the top rises by 25. Overlapping
        // tents add up.
        const double at = rnd.range(10, 118), height = rnd.range(rough * 0.8, rough * 1.8);
        const double width = rnd.range(14, 34);
        for (int i = 0; i <= 128; ++i)
            h[std::size_t(i)] -= height * std::max(0.0, 1 - std::abs(i - at) / width);
    }
    // Steps run 32, 16, 8, 4, 2, 1 and touch the odd multiples of the step, so a column is shifted
    // at most once; 0, 64 and 128 stay as they were. The range shrinks with the step: a roughness
    // of 50 starts at 15, then 8.25, then about 4.5.
    double r = rough * 0.3;
    for (int step = 32; step >= 1; step /= 2, r *= 0.55)
        for (int i = step; i < 128; i += 2 * step) h[std::size_t(i)] += rnd.range(-r, r);
    // Keep every summit inside the picture.
    for (double& y : h) y = std::max(y, 36.0);
    return h;
}

// A range of rock (or of forest, for the foothills) below the profile.
void fillProfile(cairo_t* cr, Random& rnd, const std::vector<double>& h, const Colour& top,
                 const Colour& bottom, double size, bool forest) {
    // The clip holds the texture inside the outline. A clip can only shrink, so the save and
    // restore around it are what give later layers the whole picture back.
    cairo_save(cr);
    cairo_move_to(cr, 0, kSide);
    // Spreads the 129 columns over the width: column 64 lands at x 150 and column 128 on the right
    // edge.
    for (std::size_t i = 0; i < h.size(); ++i) cairo_line_to(cr, kSide * double(i) / 128, h[i]);
    cairo_line_to(cr, kSide, kSide);
    cairo_close_path(cr);
    cairo_clip(cr);
    // The least y is the highest summit. The texture starts one element size above it, so the top
    // is covered too.
    const double peak = *std::min_element(h.begin(), h.end());
    const Box box{0, peak - size, kSide, kSide};
    if (forest)
        leaves(cr, rnd, box, size, darker(bottom, 0.2), lighter(top, 0.35));
    else
        rockFace(cr, rnd, box, size, mix(top, bottom, 0.5), darker(bottom, 0.45));
    cairo_restore(cr);
}

// Paints snow where two clips overlap: below the skyline and above a wavy snow line. Columns whose
// skyline lies below that line get none.
void snowCaps(cairo_t* cr, Random& rnd, const std::vector<double>& h, double line,
              const Colour& snow) {
    cairo_save(cr);
    cairo_move_to(cr, 0, kSide);
    for (std::size_t i = 0; i < h.size(); ++i) cairo_line_to(cr, kSide * double(i) / 128, h[i]);
    cairo_line_to(cr, kSide, kSide);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, kSide, 0);
    // Walks back from right to left to close the area under the top edge. The two sines shift the
    // line by at most 10, so the rock texture, which reaches 12 below it, covers the lowest waves.
    for (int i = 128; i >= 0; --i)
        cairo_line_to(cr, kSide * i / 128, line + 6 * std::sin(i * 0.9) + 4 * std::sin(i * 2.3));
    cairo_close_path(cr);
    cairo_clip(cr);
    rockFace(cr, rnd, {0, 0, kSide, line + 12}, 8, snow, mix(snow, hex(0x5A6A8A), 0.45));
    cairo_restore(cr);
}

// Tiers of needles, each lit on its right-hand side.
void pineTree(cairo_t* cr, Random& rnd, double x, double y, double s, const Colour& c) {
    // The point (x, y) is the foot of the tree and s its height. The trunk comes first, so the
    // lowest tier, which ends at y - 0.08 s, hides its top at y - 0.1 s.
    setColour(cr, c);
    cairo_rectangle(cr, x - s * 0.04, y - s * 0.1, s * 0.08, s * 0.12);
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
        // Tiers start a quarter of the height apart but are 0.42 s tall, so they overlap.
        // Half-widths grow from 0.18 s to 0.34 s towards the ground.
        const double top = y - s + k * s * 0.25, w = s * (0.18 + k * 0.08);
        const Colour tier = jitter(rnd, c, 0.2);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w, top + s * 0.42);
        cairo_line_to(cr, x - w, top + s * 0.42);
        cairo_close_path(cr);
        setColour(cr, tier);
        cairo_fill(cr);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w, top + s * 0.42);
        // The lit slice shares the tier's tip and right corner but starts a little right of the
        // middle, leaving the left side in the tier's own colour.
        cairo_line_to(cr, x + w * 0.15, top + s * 0.42);
        cairo_close_path(cr);
        setColour(cr, lighter(tier, 0.3));
        cairo_fill(cr);
    }
}

// Paints the foreground over the finished foothills. Shapes filled with a texture are clipped
// first, and each such case restores the clip before it leaves.
void valley(cairo_t* cr, Random& rnd, int kind, const Light& l) {
    const Colour ground = l.near;
    switch (kind) {
        case 0: {  // a lake mirroring the sky
            waveRows(cr, rnd, {0, 228, kSide, kSide}, mix(l.skyLow, l.far, 0.4),
                     mix(l.skyTop, ground, 0.5), lighter(l.skyLow, 0.5));
            break;
        }
        case 1:  // pines down the slopes
            for (int k = 0; k < 40; ++k) {
                const double x = rnd.range(-5, 305), y = rnd.range(240, 300);
                // Size follows the position: a tree at y 240 is 18 tall, one at y 300 is 54, which
                // reads as depth.
                pineTree(cr, rnd, x, y, 18 + (y - 240) * 0.6,
                         darker(ground, 0.2 + rnd.range(0, 0.2)));
            }
            break;
        case 2:  // a glacier tongue
            // The tongue widens from 60 at y 200 to 120 at the bottom edge. The box given to
            // stones() is wider than the outline, and the clip trims it.
            cairo_move_to(cr, 120, 200);
            cairo_curve_to(cr, 140, 230, 110, 260, 90, 300);
            cairo_line_to(cr, 210, 300);
            cairo_curve_to(cr, 190, 260, 170, 230, 180, 200);
            cairo_close_path(cr);
            cairo_save(cr);
            cairo_clip(cr);
            stones(cr, rnd, {80, 195, 215, kSide}, 9, mix(hex(0xDDEEFF), l.sun, 0.2),
                   hex(0x7A9AC0));
            cairo_restore(cr);
            break;
        case 3:  // a village of small huts
            for (int k = 0; k < 7; ++k) {
                // Huts stand 34 apart with a shift of up to 6 either way, so neighbours are at
                // least 22 apart and their walls, 20 wide, do not overlap.
                const double x = 40 + k * 34 + rnd.range(-6, 6), y = 262 + rnd.range(-8, 14);
                cairo_rectangle(cr, x - 10, y - 12, 20, 14);
                setColour(cr, hex(0xE8DCC8));
                cairo_fill(cr);
                cairo_move_to(cr, x - 14, y - 11);
                cairo_line_to(cr, x, y - 24);
                cairo_line_to(cr, x + 14, y - 11);
                setColour(cr, hex(0x8B3A2B));
                cairo_fill(cr);
                setColour(cr, l.night ? hex(0xFFD27A) : hex(0x4A5560));
                cairo_rectangle(cr, x - 4, y - 8, 5, 5);
                cairo_fill(cr);
            }
            break;
        case 4:  // a river winding out of the hills
            // Perspective comes from the banks: 8 apart where the river leaves the hills, 60 apart
            // at the bottom.
            cairo_move_to(cr, 150, 226);
            cairo_curve_to(cr, 110, 250, 220, 262, 130, 300);
            cairo_line_to(cr, 190, 300);
            cairo_curve_to(cr, 260, 262, 150, 248, 158, 226);
            cairo_close_path(cr);
            cairo_save(cr);
            cairo_clip(cr);
            waveRows(cr, rnd, {100, 224, 270, kSide}, mix(l.skyLow, hex(0x6EA8D8), 0.5),
                     hex(0x2A5A8A), lighter(l.skyLow, 0.5));
            cairo_restore(cr);
            break;
        case 5:  // a waterfall off a cliff
            // The outline is left open; cairo_clip closes it along the left edge.
            cairo_move_to(cr, 0, 170);
            cairo_line_to(cr, 110, 176);
            cairo_line_to(cr, 118, 300);
            cairo_line_to(cr, 0, 300);
            cairo_save(cr);
            cairo_clip(cr);
            stones(cr, rnd, {0, 165, 120, kSide}, 10, darker(ground, 0.1), darker(ground, 0.6));
            cairo_restore(cr);
            // Drawn after the restore because the sheet reaches x 114 while the cliff's edge is at
            // 110 on top; the cliff's clip would cut the water there.
            cairo_rectangle(cr, 96, 176, 18, 110);
            fillVertical(cr, 176, 286, hex(0xE6F4FF), hex(0xB8D8F0));
            for (int k = 0; k < 12; ++k)
                disc(cr, 105 + rnd.range(-20, 20), 288 + rnd.range(-6, 6), rnd.range(4, 9),
                     Colour{1, 1, 1, 0.6});
            break;
        case 6:  // a road up the valley
            // Narrows from 80 at the bottom to 6 at y 232, so the road seems to run away from the
            // viewer.
            cairo_move_to(cr, 100, 300);
            cairo_curve_to(cr, 150, 270, 120, 250, 158, 232);
            cairo_line_to(cr, 164, 232);
            cairo_curve_to(cr, 140, 252, 190, 270, 180, 300);
            cairo_close_path(cr);
            cairo_save(cr);
            cairo_clip(cr);
            stones(cr, rnd, {95, 228, 200, kSide}, 6, hex(0x9D9488), hex(0x4D463E));
            cairo_restore(cr);
            break;
        default:  // a meadow with flowers
            // The clip keeps blades from growing above y 248.
            cairo_rectangle(cr, 0, 248, kSide, 52);
            cairo_save(cr);
            cairo_clip(cr);
            grass(cr, rnd, {0, 248, kSide, kSide}, darker(ground, 0.2), lighter(ground, 0.5), 2);
            cairo_restore(cr);
    }
}

}  // namespace

Pixels summitPicture(int number, int scale) {
    // Stepping by 3 through eight lights meets each once: 0, 3, 6, 1, 4, 7, 2, 5. The second eight
    // adds 5, so picture 1 has light 0 and picture 9, with the same lake, has light 5.
    const int index = number - 1;
    // Pictures eight apart share a valley but not the hour.
    const Light& l = kLights[(index * 3 + (index / 8) * 5) % 8];
    // The seed depends on the number and not on the scale. All layers draw from this one generator
    // in turn, so an extra draw in an early layer changes everything painted after it.
    Random rnd(0x5A3A0000u + std::uint64_t(number) * 2654435761u);
    Canvas canvas{int(kSide), int(kSide), scale};
    cairo_t* cr = canvas.cr();
    if (l.night)
        starDrifts(cr, rnd, {0, 0, kSide, 240}, l.skyTop, hex(0x4A6AC8), hex(0x8A5AB0));
    else
        cloudBanks(cr, rnd, {0, 0, kSide, 240}, l.skyTop, l.skyLow, lighter(l.skyLow, 0.8),
                   darker(mix(l.skyTop, l.far, 0.5), 0.15));
    // The sun goes in before the ranges, so a low one, such as dawn's at y 190, sinks behind the
    // mountains.
    glow(cr, l.sunX, l.sunY, l.sunRadius * 4, Colour{l.sun.r, l.sun.g, l.sun.b, 0.2});
    disc(cr, l.sunX, l.sunY, l.sunRadius * 0.7, l.sun);

    // Three ranges from far to near: hazy, snow-capped, then the dark foothills.
    const auto far = profile(rnd, 170, 50, 3);
    fillProfile(cr, rnd, far, mix(l.far, l.skyLow, 0.4), mix(l.far, l.skyLow, 0.2), 7, false);
    // The number of peaks varies from 2 to 4 with the index.
    const auto mid = profile(rnd, 205, 52, 2 + index % 3);
    fillProfile(cr, rnd, mid, l.far, mix(l.far, l.near, 0.6), 10, false);
    const double peak = *std::min_element(mid.begin(), mid.end());
    // The snow line lies 35 percent of the way from the highest summit down to the range's base at
    // 205: a summit at 105 puts it at 140. Being relative, it leaves snow on a low range too.
    snowCaps(cr, rnd, mid, peak + (205 - peak) * 0.35, mix(hex(0xF4F7FB), l.sun, 0.25));
    const auto near = profile(rnd, 238, 18, 2);
    fillProfile(cr, rnd, near, l.near, darker(l.near, 0.3), 7, true);
    valley(cr, rnd, index % 8, l);
    return canvas.rgb();
}

}  // namespace assets

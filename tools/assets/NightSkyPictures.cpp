// "NightSky": one constellation a picture, joined by faint lines above a landscape of its
// own, with background stars, now and then the Milky Way, the moon or a shooting star.
#include "Random.h"
#include "SceneDetail.h"
#include "ServerPictures.h"

#include <cmath>

namespace assets {

namespace {

// The canvas is this many units square, with y growing downwards. The landscapes, the Milky Way
// and the constellation box use 300 and 150 as literals, so changing this value alone would not
// resize the scene.
constexpr double kSide = 300;

// The bright value sets the drawn size in nightSkyPicture: 1 gives a disc of radius 2.8 and .5 one
// of radius 2.0.
struct Star {
    double x, y, bright;  // x, y in 0 .. 1 of the constellation's box
};
// Each line is a pair of zero-based positions in stars. They are used as indexes without a range
// check, so a pair has to be revised whenever stars are inserted or removed. A star named by no
// line is still drawn, as with the last five of Taurus.
struct Constellation {
    std::vector<Star> stars;
    std::vector<std::pair<int, int>> lines;
};

// The table is built on the first call and shared from then on; C++ guarantees that a local static
// is initialised once even if several threads arrive together. The position in the list decides
// which picture shows which constellation, so new entries in the middle would shift the pictures
// that follow.
const std::vector<Constellation>& constellations() {
    static const std::vector<Constellation> list = {
        // Orion
        {{{.30, .20, 1},
          {.62, .25, .8},
          {.42, .50, .7},
          {.49, .48, .7},
          {.56, .46, .7},
          {.38, .82, .7},
          {.68, .78, 1},
          {.47, .10, .5}},
         {{0, 2}, {1, 4}, {2, 3}, {3, 4}, {2, 5}, {4, 6}, {7, 0}, {7, 1}}},
        // Big Dipper
        {{{.10, .30, .8},
          {.27, .27, .8},
          {.40, .35, .8},
          {.52, .42, .7},
          {.55, .62, .8},
          {.82, .66, .9},
          {.86, .45, .9}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 3}}},
        // Cassiopeia
        {{{.10, .40, .8}, {.30, .62, .9}, {.48, .42, .8}, {.66, .58, .7}, {.88, .34, .8}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        // Cygnus
        {{{.50, .12, 1},
          {.50, .42, .8},
          {.50, .86, .7},
          {.16, .32, .6},
          {.33, .38, .7},
          {.67, .45, .7},
          {.85, .52, .6}},
         {{0, 1}, {1, 2}, {3, 4}, {4, 1}, {1, 5}, {5, 6}}},
        // Lyra
        {{{.40, .15, 1}, {.55, .35, .6}, {.38, .45, .6}, {.48, .75, .6}, {.66, .65, .6}},
         {{0, 1}, {0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 1}}},
        // Scorpius
        {{{.18, .14, .7},
          {.26, .24, .7},
          {.16, .34, .6},
          {.34, .34, 1},
          {.42, .45, .6},
          {.47, .56, .6},
          {.50, .67, .6},
          {.55, .78, .7},
          {.66, .86, .7},
          {.78, .84, .7},
          {.86, .72, .8},
          {.80, .62, .6}},
         {{0, 3},
          {1, 3},
          {2, 3},
          {3, 4},
          {4, 5},
          {5, 6},
          {6, 7},
          {7, 8},
          {8, 9},
          {9, 10},
          {10, 11}}},
        // Leo
        {{{.28, .68, 1},
          {.28, .50, .6},
          {.22, .36, .6},
          {.28, .22, .7},
          {.40, .18, .6},
          {.45, .30, .5},
          {.58, .48, .6},
          {.84, .44, .8},
          {.62, .64, .6}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 6}, {6, 7}, {7, 8}, {8, 0}}},
        // Gemini
        {{{.34, .12, .9},
          {.56, .16, 1},
          {.30, .46, .6},
          {.53, .48, .6},
          {.22, .84, .7},
          {.58, .86, .7},
          {.14, .60, .5},
          {.70, .62, .5}},
         {{0, 2}, {2, 4}, {1, 3}, {3, 5}, {2, 3}, {2, 6}, {3, 7}, {0, 1}}},
        // Taurus with the Pleiades
        {{{.50, .56, .6},
          {.40, .48, 1},
          {.20, .26, .7},
          {.60, .46, .6},
          {.76, .20, .7},
          {.80, .70, .5},
          {.83, .68, .5},
          {.82, .73, .5},
          {.86, .71, .5},
          {.79, .74, .4}},
         {{0, 1}, {1, 2}, {0, 3}, {3, 4}}},
        // Southern Cross
        {{{.50, .12, .9}, {.50, .86, 1}, {.26, .46, .8}, {.72, .40, .8}, {.62, .62, .5}},
         {{0, 1}, {2, 3}}},
        // Pegasus
        {{{.26, .30, .8},
          {.62, .28, .8},
          {.64, .62, .8},
          {.28, .64, .8},
          {.78, .72, .6},
          {.90, .80, .6},
          {.12, .22, .6}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {2, 4}, {4, 5}, {0, 6}}},
        // Andromeda
        {{{.12, .72, .9},
          {.34, .56, .8},
          {.56, .44, .8},
          {.80, .32, .7},
          {.40, .36, .5},
          {.46, .22, .5}},
         {{0, 1}, {1, 2}, {2, 3}, {1, 4}, {4, 5}}},
        // Aquila
        {{{.50, .32, 1},
          {.45, .25, .6},
          {.55, .39, .6},
          {.16, .28, .6},
          {.84, .48, .6},
          {.48, .84, .6}},
         {{1, 0}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}},
        // Bootes
        {{{.44, .84, 1},
          {.34, .58, .6},
          {.38, .32, .6},
          {.50, .12, .7},
          {.62, .30, .6},
          {.58, .56, .6}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}}},
        // Little Dipper and the pole star
        {{{.14, .20, 1},
          {.28, .30, .5},
          {.42, .36, .5},
          {.54, .46, .6},
          {.58, .64, .5},
          {.82, .66, .7},
          {.80, .48, .6}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 3}}},
        // Draco
        {{{.80, .16, .7},
          {.88, .26, .6},
          {.76, .30, .7},
          {.70, .20, .6},
          {.60, .36, .5},
          {.52, .52, .6},
          {.36, .56, .5},
          {.24, .46, .6},
          {.16, .60, .5},
          {.24, .76, .6},
          {.42, .84, .5}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {2, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}}},
    };
    return list;
}

void disc(cairo_t* cr, double x, double y, double r, const Colour& c) {
    // cairo_arc draws a straight line from the current point to its start if there is one, so the
    // path is emptied first.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColour(cr, c);
    cairo_fill(cr);
}

void brightStar(cairo_t* cr, double x, double y, double size, const Colour& tint) {
    // The clip is a square reaching 6 sizes from the centre, just beyond the glow's 5, and keeps
    // the glow's painting local to this star. The restore removes the clip again before the spikes
    // and the core are drawn.
    cairo_save(cr);
    cairo_rectangle(cr, x - size * 6, y - size * 6, size * 12, size * 12);
    cairo_clip(cr);
    glow(cr, x, y, size * 5, Colour{tint.r, tint.g, tint.b, 0.45});
    cairo_restore(cr);
    // Four short spikes, as a camera sees a bright star.
    setColour(cr, Colour{1, 1, 1, 0.7});
    // For the largest star, size 2.8, the spikes are 19.6 units from tip to tip and about 1 wide.
    // The white core is painted last and covers their crossing.
    cairo_set_line_width(cr, size * 0.35);
    cairo_move_to(cr, x - size * 3.5, y);
    cairo_line_to(cr, x + size * 3.5, y);
    cairo_move_to(cr, x, y - size * 3.5);
    cairo_line_to(cr, x, y + size * 3.5);
    cairo_stroke(cr);
    disc(cr, x, y, size, Colour{1, 1, 1, 1});
}

// Works in coordinates centred on (150, 120) and turned by angle, so the band can be laid out
// along a plain x axis. The outer save and restore keep that turn away from whatever is drawn
// next.
void milkyWay(cairo_t* cr, Random& rnd, double angle) {
    cairo_save(cr);
    cairo_translate(cr, 150, 120);
    cairo_rotate(cr, angle);
    for (int k = 0; k < 14; ++k) {
        // The 14 clouds step by 30 from -200 to 190, each shifted by up to 10. The band is thus
        // longer than the picture is wide, which leaves length to spare when it is tilted.
        const double x = -200 + k * 30 + rnd.range(-10, 10), y = rnd.range(-12, 12);
        cairo_save(cr);
        // Squeezing the y axis turns the round glow into a flat cloud: a radius of 40 becomes 14
        // units high. The centre is divided by the same factor to cancel the squeeze, so y = 7 is
        // passed as 20 and lands at 7 again.
        cairo_scale(cr, 1.0, 0.35);
        glow(cr, x, y / 0.35, rnd.range(40, 70), Colour{0.75, 0.7, 0.95, 0.10});
        cairo_restore(cr);
    }
    for (int k = 0; k < 700; ++k) {
        // The sum of two uniform numbers less 1 lies between -1 and 1 and is most often near 0, so
        // the small stars crowd along the middle of the band and thin out towards 32 units on
        // either side.
        const double x = rnd.range(-210, 210), y = (rnd.uniform() + rnd.uniform() - 1) * 32;
        disc(cr, x, y, rnd.range(0.2, 0.6), Colour{1, 1, 1, rnd.range(0.2, 0.7)});
    }
    cairo_restore(cr);
}

// Builds the moon from back to front: halo, bright disc, two darker spots, then a disc in the
// sky's colour that hides part of it. The larger the phase, the further that disc moves to the
// right and the wider the lit crescent on the left; a phase of 0 or less leaves the moon full.
void moon(cairo_t* cr, double x, double y, double r, double phase, const Colour& sky) {
    cairo_save(cr);
    cairo_rectangle(cr, x - r * 5, y - r * 5, r * 10, r * 10);
    cairo_clip(cr);
    glow(cr, x, y, r * 4, Colour{1, 0.98, 0.85, 0.25});
    cairo_restore(cr);
    disc(cr, x, y, r, hex(0xF6F1D8));
    disc(cr, x - r * 0.3, y - r * 0.2, r * 0.18, hex(0xE0D9BC));
    disc(cr, x + r * 0.25, y + r * 0.35, r * 0.12, hex(0xE0D9BC));
    // With r = 14 and phase = 0.55 the covering disc sits 7.7 to the right and 2.1 up, with radius
    // 13.3. It reaches 21 units right of the centre, beyond the moon's own 14, which is why its
    // colour has to match the sky around it.
    if (phase > 0) disc(cr, x + r * phase, y - r * 0.15, r * 0.95, sky);
}

// Landscapes in silhouette, each filled down to the bottom edge.
// Fills the path with the moonlit land and rims its outline with the moon's light, so the
// shapes stand out from the sky behind them.
void fillLand(cairo_t* cr, cairo_pattern_t* land) {
    // The rim is stroked first and half covered by the fill: only its outer edge shows.
    cairo_set_line_width(cr, 2.6);
    // Half of the 2.6 lies on each side of the outline, so 1.3 units of rim remain once the fill
    // has covered the inner half.
    setColour(cr, Colour{0.72, 0.8, 1, 0.75});
    // The preserving stroke keeps the path for the fill below, which then clears it. The source
    // must be set anew between the two, and it stays on the land pattern when the function
    // returns.
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, land);
    cairo_fill(cr);
}

// Paints one of eight landscapes over the finished sky. The land pattern is borrowed: the caller
// created it and destroys it afterwards. Kinds outside 0 to 6 end in the windmill.
void foreground(cairo_t* cr, Random& rnd, int kind, cairo_pattern_t* land) {
    // The tent's ground, the city's plain and the windmill are filled or stroked directly, without
    // fillLand, and depend on this source being set.
    cairo_set_source(cr, land);
    // The caller passes (index + (index / 8) * 3) % 8. Index 0 gives the hills, index 8 gives 11 %
    // 8 = 3, the dunes, and index 16 gives 22 % 8 = 6, the city.
    switch (kind) {
        case 0:  // rolling hills with a lone tree
            cairo_move_to(cr, 0, 250);
            cairo_curve_to(cr, 70, 215, 130, 225, 180, 245);
            cairo_curve_to(cr, 230, 262, 270, 232, 300, 236);
            cairo_line_to(cr, 300, 300);
            cairo_line_to(cr, 0, 300);
            fillLand(cr, land);
            // Trunk and crown go into one path and are filled together, so the outlines inside the
            // tree are covered and the rim follows the joint silhouette.
            cairo_rectangle(cr, 86, 195, 4, 30);
            cairo_arc(cr, 88, 190, 16, 0, 2 * M_PI);
            // Drops the current point, otherwise cairo_arc would join this circle to the previous
            // one with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 76, 200, 11, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 100, 199, 12, 0, 2 * M_PI);
            fillLand(cr, land);
            break;
        case 1:  // a ridge of pines
            cairo_rectangle(cr, 0, 262, 300, 38);
            fillLand(cr, land);
            // The row starts left of the picture and runs past its right edge, so trees are cut by
            // both borders instead of stopping short. Steps of 9 to 16 are narrower than the
            // trees, whose full width is 0.56 of their height, 16.8 or more, so neighbours
            // overlap.
            for (double x = -5; x < 305; x += rnd.range(9, 16)) {
                const double h = rnd.range(30, 62), w = h * 0.28;
                cairo_move_to(cr, x, 264 - h);
                cairo_line_to(cr, x + w, 266);
                cairo_line_to(cr, x - w, 266);
                cairo_close_path(cr);
                // Filling tree by tree gives each its own rim on top of the one before; one common
                // path would merge the row into a single shape.
                fillLand(cr, land);
            }
            break;
        case 2: {  // a still lake that mirrors the bright stars
            waveRows(cr, rnd, {0, 232, 300, 300}, Colour{0.12, 0.16, 0.35, 1},
                     Colour{0.03, 0.05, 0.15, 1}, hex(0xC8D8FF));
            cairo_set_source(cr, land);
            // The hills are drawn over the water and cover the left half. Their lower edge slopes
            // from 232 to 236, at or below the waterline at 232, so no sky shows between the two.
            cairo_move_to(cr, 0, 234);
            cairo_line_to(cr, 40, 214);
            cairo_line_to(cr, 70, 226);
            cairo_line_to(cr, 110, 206);
            cairo_line_to(cr, 150, 232);
            cairo_line_to(cr, 0, 236);
            fillLand(cr, land);
            break;
        }
        case 3:  // desert dunes with a cactus
            cairo_move_to(cr, 0, 262);
            cairo_curve_to(cr, 90, 228, 160, 270, 300, 246);
            cairo_line_to(cr, 300, 300);
            cairo_line_to(cr, 0, 300);
            fillLand(cr, land);
            roundedRect(cr, 214, 196, 10, 60, 5);
            roundedRect(cr, 198, 214, 8, 24, 4);
            roundedRect(cr, 232, 206, 8, 26, 4);
            cairo_rectangle(cr, 200, 232, 20, 6);
            cairo_rectangle(cr, 220, 226, 16, 6);
            fillLand(cr, land);
            break;
        case 4:  // an observatory on its hill
            cairo_move_to(cr, 0, 272);
            cairo_curve_to(cr, 120, 230, 200, 230, 300, 268);
            cairo_line_to(cr, 300, 300);
            cairo_line_to(cr, 0, 300);
            fillLand(cr, land);
            // The hill's crest is at y = 240 in the middle of its curve, (272 + 3 * 230 + 3 * 230
            // + 268) / 8, so the walls end at 242 and stand slightly in the ground.
            cairo_rectangle(cr, 132, 214, 40, 28);
            fillLand(cr, land);
            cairo_new_path(cr);
            // With y pointing down, the angles from pi to 2 pi pass over the top, which gives the
            // upper half of the circle. Its radius of 22 overhangs the 40 wide walls by 2 on each
            // side.
            cairo_arc(cr, 152, 214, 22, M_PI, 2 * M_PI);
            fillLand(cr, land);
            setColour(cr, Colour{0.95, 0.8, 0.4, 0.9});
            cairo_rectangle(cr, 148, 196, 5, 16);
            cairo_rectangle(cr, 140, 226, 6, 7);
            cairo_fill(cr);
            break;
        case 5: {  // a tent with a campfire
            cairo_rectangle(cr, 0, 258, 300, 42);
            cairo_fill(cr);
            cairo_move_to(cr, 70, 262);
            cairo_line_to(cr, 110, 208);
            cairo_line_to(cr, 150, 262);
            cairo_close_path(cr);
            setColour(cr, Colour{0.45, 0.3, 0.2, 1});
            cairo_fill(cr);
            cairo_move_to(cr, 104, 262);
            cairo_line_to(cr, 110, 232);
            cairo_line_to(cr, 116, 262);
            setColour(cr, Colour{0.98, 0.75, 0.3, 0.9});
            cairo_fill(cr);
            // The clip bounds the fire's glow and is lifted before the flame, which is painted
            // afterwards so that the glow does not tint it.
            cairo_save(cr);
            cairo_rectangle(cr, 150, 200, 120, 80);
            cairo_clip(cr);
            glow(cr, 200, 258, 45, Colour{1, 0.55, 0.15, 0.45});
            cairo_restore(cr);
            cairo_move_to(cr, 192, 260);
            cairo_curve_to(cr, 190, 246, 200, 244, 200, 232);
            cairo_curve_to(cr, 206, 244, 212, 248, 208, 260);
            cairo_close_path(cr);
            setColour(cr, hex(0xFFB347));
            cairo_fill(cr);
            break;
        }
        case 6: {  // far city lights on a plain
            cairo_rectangle(cr, 0, 264, 300, 36);
            cairo_fill(cr);
            // The houses fill the right half, from 150 onwards; the last one may run over the edge
            // and is cut off there.
            double x = 150;
            while (x < 300) {
                const double w = rnd.range(6, 14), h = rnd.range(8, 40);
                cairo_set_source(cr, land);
                // The extra unit of height lets each house overlap the plain, which begins at 264,
                // so no gap can show at its foot.
                cairo_rectangle(cr, x, 264 - h, w, h + 1);
                fillLand(cr, land);
                setColour(cr, Colour{1, 0.85, 0.45, 0.8});
                // Windows start 4 below the roof and repeat every 5. A house with h = 20 has its
                // roof at 244 and possible windows at 248, 253 and 258, each lit with a chance of
                // 0.4.
                for (double wy = 268 - h; wy < 262; wy += 5)
                    if (rnd.uniform() < 0.4) {
                        cairo_rectangle(cr, x + 2, wy, 1.5, 1.5);
                        cairo_fill(cr);
                    }
                x += w + rnd.range(0, 3);
            }
            break;
        }
        default: {  // a windmill on the meadow
            cairo_move_to(cr, 0, 266);
            cairo_curve_to(cr, 100, 252, 200, 258, 300, 250);
            cairo_line_to(cr, 300, 300);
            cairo_line_to(cr, 0, 300);
            cairo_fill(cr);
            cairo_move_to(cr, 222, 262);
            cairo_line_to(cr, 228, 196);
            cairo_line_to(cr, 240, 196);
            cairo_line_to(cr, 246, 262);
            cairo_fill(cr);
            cairo_set_line_width(cr, 5);
            for (int k = 0; k < 4; ++k) {
                // The arms are a quarter turn apart, and the 0.4 offset tilts the cross. The first
                // one ends near (274.5, 215.1). They are stroked in the land pattern, which is
                // still the source.
                const double a = 0.4 + k * M_PI / 2;
                cairo_move_to(cr, 234, 198);
                cairo_line_to(cr, 234 + 44 * std::cos(a), 198 + 44 * std::sin(a));
            }
            cairo_stroke(cr);
        }
    }
}

}  // namespace

// Draws picture number, counted from 1, from back to front: sky, extras, constellation, land. All
// chance comes from one generator seeded by the number, and scale is passed to the canvas alone,
// so both scales share one composition. Adding, removing or moving a random draw alters everything
// drawn after it in the same picture.
Pixels nightSkyPicture(int number, int scale) {
    const int index = number - 1;
    // The cast comes before the multiplication so that the product is formed in 64 bits and cannot
    // overflow an int for large numbers.
    Random rnd(0xA57E0000u + std::uint64_t(number) * 104729u);
    Canvas canvas{int(kSide), int(kSide), scale};
    cairo_t* cr = canvas.cr();
    const double hue = rnd.range(0, 1);
    const Colour top = mix(hex(0x03040F), hex(0x150A2E), hue);
    const Colour horizon = mix(hex(0x1B2A5A), hex(0x3A2458), 1 - hue);
    starDrifts(cr, rnd, {0, 0, kSide, kSide}, mix(top, horizon, 0.4),
               mix(hex(0x4A7AE0), horizon, hue), mix(hex(0xD070C0), hex(0x60C0B0), hue));
    // The extras follow the index at steps of 3, 4 and 5, so they can meet: picture 10, index 9,
    // has both the Milky Way and the moon, and picture 58, index 57, is the first with all three.
    if (index % 3 == 0) milkyWay(cr, rnd, rnd.range(-0.9, 0.9));
    if (index % 4 == 1) {
        // The dark part of the moon takes the sky's colour at its height.
        const double y = rnd.range(30, 70);
        // A moon at y = 52 gets the blend 52 / 260 = 0.2 between the top and horizon colours.
        moon(cr, rnd.range(40, 260), y, 14, 0.55, mix(top, horizon, y / 260));
    }
    if (index % 5 == 2) {
        const double x = rnd.range(60, 220), y = rnd.range(20, 60);
        // The gradient runs between the same two points as the line, so the streak fades in from a
        // clear tail to a bright head. Its end stays within x = 280 and y = 84, inside the
        // picture.
        cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + 60, y + 24);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.9);
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 60, y + 24);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
    }

    // The list wraps round: with its 16 entries, picture 17 has index 16 and shows Orion again,
    // over another landscape.
    const Constellation& c = constellations()[std::size_t(index) % constellations().size()];
    // The box has equal margins left and right and is 180 to 220 wide. Its lower edge lies at 195
    // to 210 before turning.
    const double bx = rnd.range(40, 60), by = rnd.range(25, 40), bw = 300 - 2 * bx, bh = 170;
    const double turn = rnd.range(-0.25, 0.25), cx = 150, cy = by + bh / 2;
    std::vector<std::pair<double, double>> at;
    for (const Star& s : c.stars) {
        // Positions are taken relative to the box's centre, turned, then moved back. Orion's first
        // star with bx = 50 and by = 30 is at (-40, -51) from the centre (150, 115), so without a
        // turn it lands at (110, 64).
        const double x = bx + s.x * bw - cx, y = by + s.y * bh - cy;
        at.push_back({cx + x * std::cos(turn) - y * std::sin(turn),
                      cy + x * std::sin(turn) + y * std::cos(turn)});
    }
    // The lines form one path with one stroke, so the half-clear colour does not build up where
    // they meet. The stars come afterwards and cover the joints.
    setColour(cr, Colour{0.7, 0.82, 1, 0.75});
    cairo_set_line_width(cr, 1.3);
    for (const auto& [a, b] : c.lines) {
        cairo_move_to(cr, at[std::size_t(a)].first, at[std::size_t(a)].second);
        cairo_line_to(cr, at[std::size_t(b)].first, at[std::size_t(b)].second);
    }
    cairo_stroke(cr);
    const Colour tints[3] = {hex(0x9EC5FF), hex(0xFFE2A8), hex(0xFFB0A0)};
    // The list of positions was filled in the order of c.stars, so k addresses the same star in
    // both. The random tint colours the glow, while spikes and core stay white.
    for (std::size_t k = 0; k < at.size(); ++k)
        brightStar(cr, at[k].first, at[k].second, 1.2 + 1.6 * c.stars[k].bright,
                   tints[rnd.below(3)]);

    // The land lies in moonlight: leaves, rocks and grass in blue-grey shades.
    const Colour land = mix(hex(0x0E1424), hex(0x1E2436), rnd.uniform());
    // The leaves are painted into an off-screen group that becomes a pattern, so the landscape
    // shapes can be cut out of them. The region begins at y = 150, just above the highest shape,
    // the windmill's upper sail at about 157; anything taller would need it to start higher.
    cairo_push_group(cr);
    leaves(cr, rnd, {0, 150, kSide, kSide}, 6, land, hex(0x4A5C80));
    cairo_pattern_t* texture = cairo_pop_group(cr);
    // Pictures eight apart get different landscapes as well as different stars.
    foreground(cr, rnd, (index + (index / 8) * 3) % 8, texture);
    cairo_pattern_destroy(texture);
    return canvas.rgb();
}

}  // namespace assets

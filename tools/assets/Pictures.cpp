// The 24 pictures of the built-in package: scenes from fixed seeds, drawn in a 300 x 300
// design square so both scales show the same picture. Every part of a scene is drawn with
// structure of its own (clouds, waves, stones, bricks, leaves, grass, fabric), so each tile
// of a finely cut board still shows something to place it by.
#include "Random.h"
#include "Resources.h"
#include "SceneDetail.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// Design units, not pixels: Canvas gets this size and the scale separately. Many coordinates below
// are literals chosen for a side of 300, so changing this value alone would move some parts of a
// scene and leave others behind.
constexpr double kSide = 300;
const Box kAll{0, 0, kSide, kSide};

using Scene = void (*)(cairo_t*, Random&, int variant);

// Runs draw with the current path as the clip.
template <typename Draw>
void clipped(cairo_t* cr, const Draw& draw) {
    // cairo_clip uses up the path, so draw starts with an empty one. The restore undoes the clip
    // and also any colour, line width or rotation that draw sets. Calls may be nested, and then
    // the inner clip is cut down by the outer one, as the snow in mountainLake needs.
    cairo_save(cr);
    cairo_clip(cr);
    draw();
    cairo_restore(cr);
}

void disc(cairo_t* cr, double x, double y, double r, const Colour& c) {
    // An arc is joined by a straight line to any current point, so the path is emptied first to
    // keep a stray spike out of the disc.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColour(cr, c);
    cairo_fill(cr);
}

// A ridge line by midpoint displacement, as a path closed down to `to`.
void ridgePath(cairo_t* cr, Random& rnd, double base, double rough, double to) {
    // 65 heights make 64 intervals, a power of two, so halving the step from 32 down to 1 lands on
    // each index exactly once after the two ends are set.
    std::vector<double> h(65, base);
    h[0] = base + rnd.range(-rough, rough);
    h[64] = base + rnd.range(-rough, rough);
    // Coarse steps must come first, since each midpoint averages two neighbours that an earlier
    // pass has already set. Step 32 fills h[32], step 16 fills h[16] and h[48], and so on. The
    // displacement shrinks with the step: a rough of 22 becomes 12.1, then about 6.7, so big hills
    // carry ever smaller bumps.
    for (int step = 32; step >= 1; step /= 2, rough *= 0.55)
        for (int i = step; i < 64; i += 2 * step)
            h[i] = (h[i - step] + h[i + step]) / 2 + rnd.range(-rough, rough);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, to);
    // The division is done in double, so the points lie 4.6875 units apart and the last falls
    // exactly on the right edge.
    for (int i = 0; i <= 64; ++i) cairo_line_to(cr, kSide * i / 64, h[i]);
    cairo_line_to(cr, kSide, to);
    cairo_close_path(cr);
}

// A range of `peaks` summits between `high` and the saddles near `low`, as a jagged path
// closed down to `to`.
void peaksPath(cairo_t* cr, Random& rnd, int peaks, double high, double low, double to) {
    // The outline runs from -10 to 310, past both edges, so the slopes leave the picture instead
    // of ending inside it.
    std::vector<std::pair<double, double>> points{{-10, low + rnd.range(-10, 10)}};
    for (int k = 0; k < peaks; ++k) {
        // Each summit gets its own slot, which keeps the peaks in order from left to right. With 3
        // peaks a slot is 320 / 3, about 106.7 wide, so the first summit falls between x = 22 and
        // about 64.7, and its saddle closes the slot at about 96.7.
        const double x = (k + rnd.range(0.3, 0.7)) * (kSide + 20) / peaks - 10;
        // y grows downwards, so the random 0 to 30 lowers a summit below `high`; no summit rises
        // above it.
        points.push_back({x, high + rnd.range(0, 30)});
        points.push_back({(k + 1) * (kSide + 20) / peaks - 10, low + rnd.range(-15, 10)});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -10, to);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        for (int step = 0; step < 6; ++step) {
            // Each slope is cut into six pieces, and the inner joints are shaken by up to 4 units.
            // Step 0 is left unshaken so that summits and saddles stay where they were placed.
            const double t = step / 6.0;
            const auto& [x0, y0] = points[i];
            const auto& [x1, y1] = points[i + 1];
            cairo_line_to(cr, x0 + (x1 - x0) * t,
                          y0 + (y1 - y0) * t + (step ? rnd.range(-4, 4) : 0));
        }
    // The loop emits only the start of each slope, so the last saddle has to be added here before
    // the outline drops to `to`.
    cairo_line_to(cr, points.back().first, points.back().second);
    cairo_line_to(cr, kSide + 10, to);
    cairo_close_path(cr);
}

// Draws a tree of height s standing on y, as four tiers from the top down. A tier is 0.34 s tall
// but starts only 0.22 s below the last, so they overlap by 0.12 s. The fourth ends at -s + 0.66 s
// + 0.34 s, which is exactly y.
void pine(cairo_t* cr, Random& rnd, double x, double y, double s, const Colour& c) {
    for (int k = 0; k < 4; ++k) {
        const double top = y - s + s * 0.22 * k, w = s * (0.16 + 0.08 * k);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w, top + s * 0.34);
        cairo_line_to(cr, x - w, top + s * 0.34);
        cairo_close_path(cr);
        setColour(cr, jitter(rnd, c, 0.15));
        cairo_fill(cr);
        // A second triangle over the right part of the tier, from the same tip, in a lighter tone:
        // it makes the tree look lit from that side.
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w, top + s * 0.34);
        cairo_line_to(cr, x + w * 0.2, top + s * 0.34);
        cairo_close_path(cr);
        setColour(cr, lighter(c, 0.2));
        cairo_fill(cr);
    }
}

// Filled by position at the calls, so the order of the fields matters. With `lit` set, about 70
// percent of the windows glow and the rest show `glass`; without it all of them show `glass`.
struct HouseStyle {
    Colour wall, roof, glass;
    bool lit;
};

// A brick house with a tiled roof, windows and a door; base is the street level.
void house(cairo_t* cr, Random& rnd, double x, double base, double w, double h,
           const HouseStyle& s) {
    cairo_rectangle(cr, x, base - h, w, h);
    clipped(cr, [&] {
        bricks(cr, rnd, {x, base - h, x + w, base}, 7, 3.5, s.wall, lighter(s.wall, 0.45));
    });
    // The roof height follows the width of the house, not its height, and the eaves stick out 3
    // units on each side.
    const double peak = rnd.range(0.3, 0.55) * w;
    cairo_move_to(cr, x - 3, base - h);
    cairo_line_to(cr, x + w / 2, base - h - peak);
    cairo_line_to(cr, x + w + 3, base - h);
    cairo_close_path(cr);
    clipped(cr, [&] {
        roofTiles(cr, rnd, {x - 3, base - h - peak, x + w + 3, base - h}, 6, s.roof);
    });
    // One window column for each 14 units of width. The floor of 1 keeps a very narrow house from
    // having no windows at all.
    const int columns = std::max(1, int(w / 14));
    // A row is drawn only if its frame ends more than 6 units above the street. A wall 40 high
    // gets two rows, since 22 and 38 are below 40 but 54 is not.
    for (int row = 0; row * 16 + 22 < h; ++row)
        for (int c = 0; c < columns; ++c) {
            // The wall is split into equal columns and each pane, 7 wide, is centred in its own by
            // the 3.5. The frame around it is one unit larger on each side.
            const double wx = x + (c + 0.5) * w / columns - 3.5, wy = base - h + 6 + row * 16;
            cairo_rectangle(cr, wx - 1, wy - 1, 9, 11);
            setColour(cr, hex(0xF2EDE4));
            cairo_fill(cr);
            // An unlit house skips this draw from rnd altogether, so switching `lit` also shifts
            // the random numbers for everything drawn afterwards.
            const bool on = s.lit && rnd.uniform() < 0.7;
            cairo_rectangle(cr, wx, wy, 7, 9);
            setColour(cr, on ? hex(rnd.uniform() < 0.5 ? 0xFFD166 : 0xFFB347)
                             : jitter(rnd, s.glass, 0.2));
            cairo_fill(cr);
            cairo_rectangle(cr, wx + 3, wy, 1, 9);
            cairo_rectangle(cr, wx, wy + 4, 7, 1);
            setColour(cr, hex(0x4A3B30));
            cairo_fill(cr);
        }
    // The door comes after the windows so that it covers any part of a window that falls behind
    // it.
    roundedRect(cr, x + w / 2 - 4, base - 13, 8, 13, 3);
    setColour(cr, darker(s.roof, 0.35));
    cairo_fill(cr);
}

// s is half the length of the deck, and the other sizes follow from it. The hull spans y - 0.3 s
// to y + 0.15 s, so y lies a little above the keel. Hull, mast and sails are painted in that
// order, each over the last.
void boat(cairo_t* cr, Random& rnd, double x, double y, double s, const Colour& hull) {
    cairo_move_to(cr, x - s, y - s * 0.3);
    cairo_line_to(cr, x + s, y - s * 0.3);
    cairo_line_to(cr, x + s * 0.7, y + s * 0.15);
    cairo_line_to(cr, x - s * 0.75, y + s * 0.15);
    cairo_close_path(cr);
    setColour(cr, hull);
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
        cairo_rectangle(cr, x - s * 0.9, y - s * 0.25 + k * s * 0.14, s * 1.8, s * 0.04);
        setColour(cr, darker(hull, 0.35));
        cairo_fill(cr);
    }
    // The mast is 1.4 s long and starts at y - 1.7 s, so its foot meets the deck at y - 0.3 s.
    cairo_rectangle(cr, x - s * 0.03, y - s * 1.7, s * 0.06, s * 1.4);
    setColour(cr, hex(0x5A4330));
    cairo_fill(cr);
    cairo_move_to(cr, x + s * 0.06, y - s * 1.65);
    cairo_line_to(cr, x + s * 0.9, y - s * 0.45);
    cairo_line_to(cr, x + s * 0.06, y - s * 0.45);
    cairo_close_path(cr);
    setColour(cr, jitter(rnd, hex(0xF6EFE0), 0.1));
    cairo_fill(cr);
    cairo_move_to(cr, x - s * 0.06, y - s * 1.4);
    cairo_line_to(cr, x - s * 0.7, y - s * 0.45);
    cairo_line_to(cr, x - s * 0.06, y - s * 0.45);
    cairo_close_path(cr);
    setColour(cr, hex(0xE76F51));
    cairo_fill(cr);
}

// The four colours cloudBanks needs: the sky at its top and low down, then the lit and shaded
// parts of the clouds.
struct Sky {
    Colour top, low, light, shade;
};
const Sky kDay{hex(0x3F86D4), hex(0xBFE3F7), hex(0xFFFFFF), hex(0x7A8AA8)};
const Sky kDusk{hex(0x3B2E5A), hex(0xFFA070), hex(0xFFD6A8), hex(0xA0607A)};

// Paints only the strip from the top down to `to`. Scenes call it first and lay everything else
// over it, so whatever they draw next has to cover the canvas below that line.
void clouds(cairo_t* cr, Random& rnd, double to, const Sky& s) {
    cloudBanks(cr, rnd, {0, 0, kSide, to}, s.top, s.low, s.light, s.shade);
}

// Built from back to front: sky, wooded hill, houses, quay, water, boats. Each layer hides the
// lower edge of the one behind, so the order of the calls can't be changed freely. The houses
// stand at 178 and the quay starts at 176, which buries their feet by 2 units.
void harbour(cairo_t* cr, Random& rnd, int v) {
    const Sky& s = v ? kDusk : kDay;
    clouds(cr, rnd, 150, s);
    ridgePath(cr, rnd, 88, 22, 140);
    clipped(cr, [&] { leaves(cr, rnd, {0, 60, kSide, 140}, 6, hex(0x2F5D34), hex(0x9CCB6B)); });
    const Colour walls[4] = {hex(0xB5553C), hex(0xD9A066), hex(0x9B6B5A), hex(0xC97B4A)};
    // The row starts left of the edge and goes on until a house begins beyond the right one, so
    // the number of houses varies and the last may be cut off. The loop ends because x grows by at
    // least 31 each time.
    for (double x = -6; x < kSide;) {
        const double w = rnd.range(30, 46), h = rnd.range(40, 70);
        house(cr, rnd, x, 178, w, h,
              {walls[rnd.below(4)], hex(v ? 0x7A3B3B : 0xA4443A), hex(0x6C8EAD), v == 1});
        x += w + rnd.range(1, 5);
    }
    cairo_rectangle(cr, 0, 176, kSide, 16);
    clipped(cr, [&] { stones(cr, rnd, {0, 176, kSide, 192}, 7, hex(0x9A9486), hex(0x4A463E)); });
    waveRows(cr, rnd, {0, 192, kSide, kSide}, v ? hex(0xC07A6A) : hex(0x4FA3C7),
             v ? hex(0x3A2A5A) : hex(0x10507E), v ? hex(0xFFD6A8) : hex(0xE8F7FF));
    // The boats take turns in two lines, 40 units apart in depth, with the odd ones nearer. Their
    // places are 70 apart and shift by at most 10, so neighbours stay at least 50 apart, more than
    // the 36 units of the longest hull.
    for (int k = 0; k < 4; ++k)
        boat(cr, rnd, 40 + k * 70 + rnd.range(-10, 10), 220 + k % 2 * 40 + rnd.range(0, 15),
             rnd.range(12, 18), hex(k % 2 ? 0x2A6F97 : 0xB23A48));
}

void lighthouse(cairo_t* cr, Random& rnd, int v) {
    const Sky& s = v ? kDusk : kDay;
    // The sky reaches down to 170 although the sea begins at 160, so no bare strip can show at the
    // horizon.
    clouds(cr, rnd, 170, s);
    waveRows(cr, rnd, {0, 160, kSide, kSide}, v ? hex(0xB06A6A) : hex(0x5AAFD0),
             v ? hex(0x2A1E48) : hex(0x0B4470), v ? hex(0xFFD0A0) : hex(0xFFFFFF));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 190);
    cairo_curve_to(cr, 60, 170, 130, 175, 190, 215);
    cairo_curve_to(cr, 230, 245, 250, 280, 260, kSide);
    cairo_line_to(cr, 0, kSide);
    cairo_close_path(cr);
    clipped(cr, [&] { rockFace(cr, rnd, {0, 165, 260, kSide}, 14, hex(0x8A7F70), hex(0x2E2A26)); });
    // The tower: red and white bands of masonry narrowing upwards.
    cairo_new_path(cr);
    // The tower is 50 wide at the foot and 30 at the top. Its foot at 185 sits slightly below the
    // top of the headland, which is at 180 in the middle of the tower, so it looks set into the
    // rock.
    cairo_move_to(cr, 70, 185);
    cairo_line_to(cr, 80, 70);
    cairo_line_to(cr, 110, 70);
    cairo_line_to(cr, 120, 185);
    cairo_close_path(cr);
    clipped(cr, [&] {
        // Five bands of 23 fill the 115 units from 70 to 185. They are plain boxes wider than the
        // tower, and the clip gives them its sloping sides. Even bands are red, so the tower is
        // red at both ends.
        for (int band = 0; band < 5; ++band)
            bricks(cr, rnd, {60, 70 + band * 23.0, 130, 93 + band * 23.0}, 8, 3.8,
                   band % 2 ? hex(0xF2EEE6) : hex(0xC8323C), hex(0x6B5B55));
    });
    cairo_rectangle(cr, 76, 52, 38, 18);
    setColour(cr, hex(0x2E3440));
    cairo_fill(cr);
    cairo_rectangle(cr, 80, 55, 30, 12);
    setColour(cr, hex(v ? 0xFFE9A0 : 0xDDEFF7));
    cairo_fill(cr);
    for (int k = 1; k < 4; ++k) {
        cairo_rectangle(cr, 79 + k * 8, 55, 1.5, 12);
        setColour(cr, hex(0x2E3440));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 72, 52);
    cairo_line_to(cr, 95, 36);
    cairo_line_to(cr, 118, 52);
    cairo_close_path(cr);
    setColour(cr, hex(0xC8323C));
    cairo_fill(cr);
    // The beam is a wedge from the lantern to the right edge, at a quarter opacity. It has to come
    // after the sky and the sea, which show through it.
    if (v) {
        cairo_move_to(cr, 110, 58);
        cairo_line_to(cr, kSide, 20);
        cairo_line_to(cr, kSide, 100);
        cairo_close_path(cr);
        setColour(cr, Colour{1, 0.95, 0.7, 0.25});
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 1.4);
    setColour(cr, hex(0x2E3440));
    for (int k = 0; k < 6; ++k) {
        // With x from 150 and wings of at most 9, none of these reaches further left than 141,
        // clear of the tower.
        const double x = rnd.range(150, 280), y = rnd.range(30, 130), w = rnd.range(5, 9);
        cairo_move_to(cr, x - w, y);
        cairo_curve_to(cr, x - w / 2, y - w / 2, x, y - w / 3, x, y);
        cairo_curve_to(cr, x, y - w / 3, x + w / 2, y - w / 2, x + w, y);
        cairo_stroke(cr);
    }
}

// A fern: fronds of paired leaflets fanning up from (x, y).
void fern(cairo_t* cr, Random& rnd, double x, double y, double size, const Colour& c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 5; ++k) {
        // Five fronds 0.45 radians apart, the middle one pointing straight up, each shaken a
        // little.
        const double a = -M_PI / 2 + (k - 2) * 0.45 + rnd.range(-0.1, 0.1);
        double px = x, py = y;
        for (int step = 1; step <= 8; ++step) {
            const double t = step / 8.0;
            // The term with t squared bends the frond down more towards its tip. The middle one
            // would end at y - size but ends near y - 0.7 size.
            const double fx = x + size * t * std::cos(a),
                         fy = y + size * t * std::sin(a) + size * 0.3 * t * t;
            const double leaf = size * 0.22 * (1 - t * 0.8);
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, fx, fy);
                // (-sin a, cos a) is the frond's direction turned by a quarter, so `side` puts one
                // leaflet on each side. Both tips are then raised by 0.3 of the leaflet's length.
                cairo_line_to(cr, fx - std::sin(a) * leaf * side,
                              fy + std::cos(a) * leaf * side - leaf * 0.3);
            }
            // The stem piece joins the same path as its two leaflets, so one stroke draws all
            // three in one shade. px and py carry the end of this piece on to the next.
            cairo_move_to(cr, px, py);
            cairo_line_to(cr, fx, fy);
            cairo_set_line_width(cr, 1.3);
            setColour(cr, jitter(rnd, c, 0.25));
            cairo_stroke(cr);
            px = fx;
            py = fy;
        }
    }
}

// v changes the season rather than the light: 0 gives green leaves, 1 rust and gold ones with
// sparse brown grass.
void forest(cairo_t* cr, Random& rnd, int v) {
    const Colour dark = v ? hex(0x6B2D1A) : hex(0x1E4D2B),
                 light = v ? hex(0xF2B33D) : hex(0xA8D672);
    // The far wood is paler and its leaves smaller; the near canopy hangs over it.
    leaves(cr, rnd, {0, 0, kSide, 230}, 6, mix(dark, light, 0.35), lighter(light, 0.3));
    for (int k = 0; k < 6; ++k) {
        // The left edges of neighbouring trunks are at least 52 - 24 = 28 apart and no trunk is
        // wider than 24, so they don't overlap. They end at 240, behind the grass that starts at
        // 220.
        const double x = 14 + k * 52 + rnd.range(-12, 12), w = rnd.range(14, 24);
        cairo_rectangle(cr, x, 0, w, 240);
        clipped(cr, [&] {
            // Light on the left and dark on the right makes a flat strip look round. The pattern
            // is created here and must be destroyed here; cairo holds its own reference while it
            // is the source.
            cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.48, 0.36, 0.26);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.18, 0.12, 0.08);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
            // Bark: long furrows and the plates between them.
            cairo_set_line_width(cr, 1.2);
            for (int s = 0; s < 12; ++s) {
                const double bx = x + rnd.range(0, w);
                cairo_move_to(cr, bx, 0);
                cairo_curve_to(cr, bx + 3, 80, bx - 3, 160, bx + rnd.range(-2, 2), 260);
                setColour(cr, rnd.uniform() < 0.6 ? hex(0x24180F) : hex(0x8A6A4A));
                cairo_stroke(cr);
            }
        });
    }
    for (int k = 0; k < 7; ++k) {
        const double cx = rnd.range(0, kSide), cy = rnd.range(0, 70), r = rnd.range(35, 60);
        blobPath(cr, rnd, cx, cy, r, 9, 0.25);
        clipped(cr, [&] { leaves(cr, rnd, {cx - r, cy - r, cx + r, cy + r}, 10, dark, light); });
    }
    cairo_rectangle(cr, 0, 220, kSide, 80);
    clipped(cr, [&] {
        grass(cr, rnd, {0, 220, kSide, kSide}, v ? hex(0x5A4A1E) : hex(0x2E5A23),
              v ? hex(0xD9A441) : hex(0x8FCB5A), v ? 0.2 : 1);
    });
    // The path narrows from 160 units at the bottom to 40 at its far end, which gives the ground
    // its depth.
    cairo_new_path(cr);
    cairo_move_to(cr, 130, 228);
    cairo_line_to(cr, 170, 228);
    cairo_line_to(cr, 230, kSide);
    cairo_line_to(cr, 70, kSide);
    cairo_close_path(cr);
    clipped(cr, [&] { stones(cr, rnd, {70, 226, 230, kSide}, 9, hex(0xA89F8C), hex(0x4D4335)); });
    for (int k = 0; k < 8; ++k) {
        // Odd ferns go to the left and even ones to the right, which leaves the middle to the
        // path.
        const double x = k % 2 ? rnd.range(0, 80) : rnd.range(220, kSide);
        fern(cr, rnd, x, rnd.range(250, 300), rnd.range(22, 34), v ? hex(0xB8862A) : hex(0x4E8A34));
    }
    // Light falls through the canopy in slanting shafts.
    for (int k = 0; k < 4; ++k) {
        // Each shaft is 16 wide at the top and 30 at the bottom, leaning right. They are painted
        // last and nearly transparent, so they brighten trunks, path and ferns alike.
        const double x = rnd.range(20, 260);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 16, 0);
        cairo_line_to(cr, x + 70, 260);
        cairo_line_to(cr, x + 40, 260);
        cairo_close_path(cr);
        setColour(cr, Colour{1, 0.96, 0.8, 0.12});
        cairo_fill(cr);
    }
}

void mountainLake(cairo_t* cr, Random& rnd, int v) {
    const Sky& s = v ? kDusk : kDay;
    clouds(cr, rnd, 150, s);
    peaksPath(cr, rnd, 3, 30, 120, 190);
    clipped(cr, [&] {
        rockFace(cr, rnd, {0, 20, kSide, 190}, 11, v ? hex(0x8A6F80) : hex(0x8C8C8A),
                 hex(0x3A3538));
        // Snow lies on the upper slopes, down to a ragged line.
        cairo_new_path(cr);
        // The area runs from the top edge down to between 70 and 86. Summits lie between 30 and
        // 60, so each of them carries snow.
        cairo_move_to(cr, 0, 0);
        for (double x = 0; x <= kSide; x += 10) cairo_line_to(cr, x, 78 + rnd.range(-8, 8));
        cairo_line_to(cr, kSide, 0);
        cairo_close_path(cr);
        // This clip lies inside the one of the peaks, so the snow can't spill into the sky
        // although its area reaches the top of the picture.
        clipped(cr, [&] {
            rockFace(cr, rnd, {0, 20, kSide, 90}, 9, hex(0xF4F6FA), hex(0x9AA8BE));
        });
    });
    ridgePath(cr, rnd, 150, 14, 200);
    clipped(cr, [&] { leaves(cr, rnd, {0, 120, kSide, 200}, 6, hex(0x173A22), hex(0x5E9A4F)); });
    // The pines stand at 192 to 200 and the water is painted from 196 afterwards, so it hides the
    // feet of those that stand too low.
    for (int k = 0; k < 18; ++k)
        pine(cr, rnd, rnd.range(0, kSide), 196 + rnd.range(-4, 4), rnd.range(22, 42),
             hex(0x1E4D2B));
    waveRows(cr, rnd, {0, 196, kSide, 268}, v ? hex(0xE09070) : hex(0x8FC8E8),
             v ? hex(0x3A2A5A) : hex(0x1F5E8A), v ? hex(0xFFE0B0) : hex(0xFFFFFF));
    cairo_rectangle(cr, 0, 266, kSide, 34);
    clipped(cr, [&] { stones(cr, rnd, {0, 264, kSide, kSide}, 7, hex(0xB0A08A), hex(0x5A4E40)); });
}

void meadow(cairo_t* cr, Random& rnd, int v) {
    const Sky& s = v ? kDusk : kDay;
    clouds(cr, rnd, 150, s);
    ridgePath(cr, rnd, 95, 18, 170);
    clipped(cr, [&] { leaves(cr, rnd, {0, 60, kSide, 170}, 7, hex(0x2D5A2A), hex(0xB5D96A)); });
    cairo_rectangle(cr, 0, 150, kSide, 150);
    clipped(cr, [&] {
        grass(cr, rnd, {0, 150, kSide, kSide}, hex(0x3E6B2A), hex(0xC4E07A), v ? 2.5 : 1.5);
    });
    // A dry stone wall runs across the field.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 205);
    cairo_curve_to(cr, 100, 190, 200, 220, kSide, 200);
    cairo_line_to(cr, kSide, 222);
    cairo_curve_to(cr, 200, 242, 100, 212, 0, 228);
    cairo_close_path(cr);
    clipped(cr, [&] { stones(cr, rnd, {0, 185, kSide, 245}, 8, hex(0xA9A293), hex(0x4A463E)); });
    for (int k = 0; k < 5; ++k) {
        // The crown is centred on the top of the trunk. With a radius of 12 to 18 it leaves 2 to 8
        // units of the trunk showing, and the leaf box of 20 each way is large enough for the
        // widest crown.
        const double x = rnd.range(20, 280), y = rnd.range(110, 140);
        cairo_rectangle(cr, x - 2, y, 4, 20);
        setColour(cr, hex(0x4A3527));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, rnd.range(12, 18), 0, 2 * M_PI);
        clipped(cr, [&] {
            leaves(cr, rnd, {x - 20, y - 20, x + 20, y + 20}, 5, hex(0x1E4D2B), hex(0x8FC45A));
        });
    }
    // A windmill on the far hill, its sails turned a little differently in each picture.
    const double mx = 230, my = 120;
    cairo_move_to(cr, mx - 12, my + 40);
    cairo_line_to(cr, mx - 7, my);
    cairo_line_to(cr, mx + 7, my);
    cairo_line_to(cr, mx + 12, my + 40);
    cairo_close_path(cr);
    clipped(cr, [&] {
        bricks(cr, rnd, {mx - 12, my, mx + 12, my + 40}, 6, 3, hex(0xE8DCC8), hex(0x9A8A78));
    });
    cairo_move_to(cr, mx - 9, my + 1);
    cairo_line_to(cr, mx, my - 10);
    cairo_line_to(cr, mx + 9, my + 1);
    cairo_close_path(cr);
    setColour(cr, hex(0x8E3B2E));
    cairo_fill(cr);
    // Four equal sails look the same after a quarter turn, so this range covers every position
    // they can have.
    const double turn = rnd.range(0, M_PI / 2);
    for (int k = 0; k < 4; ++k) {
        // Each sail is drawn along the x axis from the hub and turned into place. The save and
        // restore around it keep the turns from adding up from one sail to the next.
        cairo_save(cr);
        cairo_translate(cr, mx, my - 2);
        cairo_rotate(cr, turn + k * M_PI / 2);
        cairo_rectangle(cr, 2, -1, 34, 2);
        setColour(cr, hex(0x5A4330));
        cairo_fill(cr);
        for (int slat = 0; slat < 6; ++slat) {
            // Six slats on one side of the arm, 4.5 apart and 3.5 wide. The last ends at 34, just
            // short of the arm's end at 36.
            cairo_rectangle(cr, 8 + slat * 4.5, 1, 3.5, 7);
            setColour(cr, slat % 2 ? hex(0xF6EFE0) : hex(0xD8CDB8));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    disc(cr, mx, my - 2, 2.5, hex(0x3A2A1E));
}

// Stars and houses are drawn the same way in both variants, with the windows lit in each. v only
// chooses what lies before the houses: water for 1, cobbles for 0.
void nightTown(cairo_t* cr, Random& rnd, int v) {
    starDrifts(cr, rnd, {0, 0, kSide, 190}, hex(0x0B1030), hex(0x5A7BD8), hex(0xC06AD0));
    // The halo has to come before the disc, which then covers its middle.
    glow(cr, 230, 55, 70, hex(0xFFF3C4, 0.35));
    disc(cr, 230, 55, 20, hex(0xFFF3C4));
    disc(cr, 224, 50, 4, hex(0xE6DDB4));
    const Colour walls[3] = {hex(0x6B5A7A), hex(0x5A6A8A), hex(0x7A5A5A)};
    for (double x = -4; x < kSide;) {
        const double w = rnd.range(30, 44), h = rnd.range(60, 100);
        house(cr, rnd, x, 250, w, h, {walls[rnd.below(3)], hex(0x4A3050), hex(0x2A3050), true});
        x += w + rnd.range(0, 4);
    }
    if (v) {
        waveRows(cr, rnd, {0, 250, kSide, kSide}, hex(0x3A4A8A), hex(0x101838), hex(0xFFD166));
    } else {
        cairo_rectangle(cr, 0, 250, kSide, 50);
        clipped(cr, [&] {
            stones(cr, rnd, {0, 250, kSide, kSide}, 8, hex(0x6A6A80), hex(0x1A1A28));
        });
    }
}

void beach(cairo_t* cr, Random& rnd, int v) {
    const Sky& s = v ? kDusk : kDay;
    clouds(cr, rnd, 110, s);
    waveRows(cr, rnd, {0, 100, kSide, 200}, v ? hex(0xD08A70) : hex(0x6CC5E0),
             v ? hex(0x5A3A6A) : hex(0x16709A), hex(0xFFFFFF));
    // The upper edge of the sand is a curve that stays above y = 200, where the waves end, so it
    // covers their lower edge all the way across.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 190);
    cairo_curve_to(cr, 100, 180, 200, 205, kSide, 188);
    cairo_line_to(cr, kSide, kSide);
    cairo_line_to(cr, 0, kSide);
    cairo_close_path(cr);
    clipped(cr, [&] { stones(cr, rnd, {0, 175, kSide, kSide}, 6, hex(0xE2C891), hex(0xA88A5A)); });
    for (int k = 0; k < 8; ++k) {
        const double x = rnd.range(20, 280), y = rnd.range(220, 290), r = rnd.range(4, 8);
        cairo_new_path(cr);
        // Angles from pi to 2 pi give the upper half of the circle, because y grows downwards. The
        // point (x, y), from which the ribs fan out, is the middle of the flat side.
        cairo_arc(cr, x, y, r, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        setColour(cr, hex(k % 2 ? 0xF4A6A0 : 0xFFF1DC));
        cairo_fill(cr);
        cairo_set_line_width(cr, 0.7);
        setColour(cr, hex(0x9A6A5A));
        for (int l = -2; l <= 2; ++l) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + l * r * 0.4, y - r * 0.95);
        }
        cairo_stroke(cr);
    }
    // A palm leans in from the right: a ringed trunk and drooping fronds of leaflets.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k <= 24; ++k) {
        // The trunk is a cubic curve worked out by hand from (285, 300) to (220, 70), as rings are
        // set along it at 25 points. They narrow from a half-width of 6 to 4.
        const double t = k / 24.0, u = 1 - t;
        const double x =
            u * u * u * 285 + 3 * u * u * t * 270 + 3 * u * t * t * 250 + t * t * t * 220;
        const double y =
            u * u * u * 300 + 3 * u * u * t * 200 + 3 * u * t * t * 120 + t * t * t * 70;
        ellipsePath(cr, x, y, 6 - 2 * t, 3, -0.3);
        setColour(cr, k % 2 ? hex(0x7A5A3A) : hex(0x9A7A52));
        cairo_fill(cr);
    }
    for (int k = 0; k < 8; ++k) {
        // Eight fronds make seven gaps, so dividing by 7 puts the last at 0.05 pi. The fan thus
        // goes from slightly below the horizontal on the left, over the top, to slightly below it
        // on the right.
        const double a = -M_PI * 1.05 + k * M_PI * 1.1 / 7 + rnd.range(-0.15, 0.15);
        const double len = rnd.range(60, 80);
        // The fronds start where the trunk's curve ends. If that end is moved, this point and the
        // 220 and 70 below must move with it.
        double px = 220, py = 70;
        for (int step = 1; step <= 14; ++step) {
            const double t = step / 14.0;
            // The frond rises a little, then droops under its own weight.
            const double x = 220 + len * t * std::cos(a),
                         y = 70 + len * t * std::sin(a) + 40 * t * t;
            // The step from the previous point gives the direction for the leaflets. Dividing by n
            // works because dx is not zero: the two fronds nearest to upright are centred about
            // 0.25 radians off it and are shaken by at most 0.15.
            const double dx = x - px, dy = y - py, n = std::hypot(dx, dy);
            const double leaf = 16 * (1 - t * 0.7);
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, x, y);
                // A leaflet goes out at a right angle to the frond, then 5 units forward and 4
                // down. Its length falls from 15.2 at the first step to 4.8 at the tip.
                cairo_line_to(cr, x - dy / n * leaf * side + dx / n * 5,
                              y + dx / n * leaf * side + dy / n * 5 + 4);
                cairo_set_line_width(cr, 2.4);
                setColour(cr, mix(hex(0x1E5A2A), hex(0x8FD05A), rnd.uniform()));
                cairo_stroke(cr);
            }
            cairo_move_to(cr, px, py);
            cairo_line_to(cr, x, y);
            cairo_set_line_width(cr, 1.6);
            setColour(cr, hex(0x4A6A2A));
            cairo_stroke(cr);
            px = x;
            py = y;
        }
    }
}

// Rows of lavender (or, in the second picture, of sunflowers) running to the horizon, a
// farmhouse and cypresses on the hill beyond.
void fields(cairo_t* cr, Random& rnd, int v) {
    clouds(cr, rnd, 160, v ? kDusk : kDay);
    ridgePath(cr, rnd, 118, 14, 170);
    clipped(cr, [&] { leaves(cr, rnd, {0, 90, kSide, 170}, 6, hex(0x3A5A2A), hex(0xB8C86A)); });
    // A wall 30 high and 40 wide has room for one row of two windows.
    house(cr, rnd, 188, 140, 40, 30, {hex(0xE0C49A), hex(0xB8482E), hex(0x5A7A8A), v == 1});
    for (int k = 0; k < 5; ++k) {
        const double x = 40 + k * 22 + rnd.range(-6, 6), h = rnd.range(40, 60);
        // Centring the ellipse half its height above 140 makes each tree stand on that line,
        // whatever its height.
        ellipsePath(cr, x, 140 - h / 2, 5.5, h / 2);
        clipped(cr, [&] {
            leaves(cr, rnd, {x - 6, 140 - h, x + 6, 140}, 4, hex(0x1E3A1E), hex(0x5E8A3E));
        });
    }
    cairo_rectangle(cr, 0, 140, kSide, 160);
    clipped(cr, [&] {
        stones(cr, rnd, {0, 140, kSide, kSide}, 5, hex(0x9A7A5A), hex(0x5A4030));
        const Colour bloom = v ? hex(0xF2C12E) : hex(0x8E6AC8);
        // Each row is a line of round bushes from the vanishing point down to the bottom.
        for (int row = -9; row <= 9; ++row) {
            // bx is where the row arrives at t = 1; at t = 0 all 19 rows meet at (150, 138). The
            // outer rows leave the picture well before the bottom but are needed to fill the sides
            // further back.
            const double bx = 150 + row * 34;
            // The step grows with t, so bushes lie closer together in the distance. Near t = 1 it
            // is about 0.045, or 7.7 units down, less than a bush's radius of 9, so each row stays
            // closed. Going on to 1.15 carries the rows past the bottom edge.
            for (double t = 0.02; t <= 1.15; t += 0.02 + 0.025 * t) {
                const double x = 150 + (bx - 150) * t, y = 138 + 170 * t, r = 1 + 8 * t;
                cairo_new_path(cr);
                cairo_arc(cr, x, y, r, 0, 2 * M_PI);
                setColour(cr, hex(0x3A5A2A));
                cairo_fill(cr);
                for (int f = 0; f < 4; ++f) {
                    cairo_new_path(cr);
                    // The blossoms are shifted upwards only, so the dark green of the bush still
                    // shows below them.
                    cairo_arc(cr, x + rnd.range(-0.7, 0.7) * r, y - rnd.range(0.1, 0.9) * r,
                              r * rnd.range(0.25, 0.45), 0, 2 * M_PI);
                    setColour(cr, jitter(rnd, bloom, 0.3));
                    cairo_fill(cr);
                }
            }
        }
    });
}

// A patchwork of fabrics: stripes, checks, dots and zigzags, seamed with stitches.
void quilt(cairo_t* cr, Random& rnd, int v) {
    const Colour palette[2][5] = {
        {hex(0xE63946), hex(0xF1C453), hex(0x2A9D8F), hex(0x264653), hex(0xF4A261)},
        {hex(0x6D597A), hex(0xB56576), hex(0xE56B6F), hex(0xEAAC8B), hex(0x355070)},
    };
    // v is used as an index here, so a variant other than 0 or 1 would read outside the palette.
    const Colour* p = palette[v];
    for (double y = 0; y < kSide;) {
        const double h = rnd.range(30, 56);
        for (double x = 0; x < kSide;) {
            const double w = rnd.range(30, 60);
            // The pattern colour comes from the ground colour itself, much lighter or much darker,
            // so the two stay distinct whatever the palette gives.
            const Colour a = p[rnd.below(5)],
                         b = rnd.uniform() < 0.5 ? lighter(a, 0.65) : darker(a, 0.55);
            cairo_rectangle(cr, x, y, w, h);
            clipped(cr, [&] {
                // The same rectangle is needed twice, because setting the clip has used up the
                // first one.
                cairo_rectangle(cr, x, y, w, h);
                setColour(cr, a);
                cairo_fill(cr);
                setColour(cr, b);
                // Each fabric is cut at its own angle, so even two alike never line up.
                cairo_translate(cr, x + w / 2, y + h / 2);
                // The clip was fixed before this turn, so the patch keeps its upright edges while
                // the pattern inside it is rotated. The restore in clipped undoes the move and the
                // turn.
                cairo_rotate(cr, rnd.range(0, M_PI));
                const int kind = rnd.below(4);
                // w + h is more than half the diagonal of the patch, so the grid covers the
                // corners at any angle.
                const double step = rnd.range(5, 9), reach = w + h;
                for (double i = -reach; i < reach; i += step)
                    for (double j = -reach; j < reach; j += step) {
                        // Each piece is as long as the grid step, so the pieces join into unbroken
                        // stripes along j.
                        if (kind == 0) cairo_rectangle(cr, i, j, step * 0.4, step);
                        // Grid cells with an odd sum are filled. For negative sums the remainder
                        // is -1, which also counts as true, so the checks carry on across the
                        // centre.
                        if (kind == 1 &&
                            (int(std::floor(i / step)) + int(std::floor(j / step))) % 2)
                            cairo_rectangle(cr, i, j, step, step);
                        if (kind == 2) {
                            cairo_new_path(cr);
                            // Every other line of dots is shifted by half a step. Below zero the
                            // shift goes the other way, which gives the same staggered pattern, as
                            // the dots repeat every step.
                            cairo_arc(cr, i + (int(std::floor(j / step)) % 2) * step / 2, j,
                                      step * 0.22, 0, 2 * M_PI);
                        }
                        if (kind == 3) {
                            cairo_move_to(cr, i, j);
                            cairo_line_to(cr, i + step / 2, j - step / 2);
                            cairo_line_to(cr, i + step, j);
                            cairo_set_line_width(cr, 1.6);
                            cairo_stroke(cr);
                        }
                        if (kind != 3) cairo_fill(cr);
                    }
            });
            cairo_rectangle(cr, x + 2.5, y + 2.5, w - 5, h - 5);
            const double dash[] = {2.5, 2};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_set_line_width(cr, 0.9);
            setColour(cr, hex(0xFFF8E8));
            cairo_stroke(cr);
            // The dashes would otherwise stay set on the context and break up the zigzag lines of
            // later patches.
            cairo_set_dash(cr, nullptr, 0, 0);
            x += w;
        }
        y += h;
    }
}

void castle(cairo_t* cr, Random& rnd, int v) {
    clouds(cr, rnd, 245, v ? kDusk : kDay);
    const Colour stone = v ? hex(0xA08A80) : hex(0xB0A998);
    auto wall = [&](double x0, double y0, double x1, double y1) {
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        // Battlements 6 wide with gaps of 4. They reach one unit into the wall, and as all the
        // rectangles run the same way round they merge with it into a single clip. A tower 40 wide
        // gets four of them.
        for (double x = x0; x < x1 - 4; x += 10) cairo_rectangle(cr, x, y0 - 6, 6, 7);
        clipped(cr, [&] { stones(cr, rnd, {x0, y0 - 8, x1, y1}, 6, stone, hex(0x4A4238)); });
    };
    wall(30, 130, 270, 240);
    // The towers come after the long wall so that they stand in front of it, and each roof comes
    // after its tower. The roof tips lie between 22 and 38, inside the tile box that starts at 20.
    for (double tx : {20.0, 130.0, 240.0}) {
        wall(tx, 80, tx + 40, 240);
        cairo_move_to(cr, tx - 4, 80);
        cairo_line_to(cr, tx + 20, 30 + rnd.range(-8, 8));
        cairo_line_to(cr, tx + 44, 80);
        cairo_close_path(cr);
        clipped(cr, [&] { roofTiles(cr, rnd, {tx - 4, 20, tx + 44, 80}, 5, hex(0x3A4A7A)); });
        for (int k = 0; k < 2; ++k) {
            roundedRect(cr, tx + 16, 100 + k * 40, 8, 14, 4);
            setColour(cr, hex(v ? 0xFFD166 : 0x2A2A34));
            cairo_fill(cr);
        }
    }
    // The gate fits inside the middle tower, 5 units in from each side, and ends at 240, where the
    // walls stop and the water starts.
    roundedRect(cr, 135, 195, 30, 45, 14);
    setColour(cr, hex(0x3A2A1E));
    cairo_fill(cr);
    waveRows(cr, rnd, {0, 240, kSide, 262}, hex(0x5A8AA0), hex(0x2A5A6A), hex(0xDDF4FF));
    cairo_rectangle(cr, 0, 260, kSide, 40);
    clipped(cr, [&] { grass(cr, rnd, {0, 260, kSide, kSide}, hex(0x2E5A23), hex(0x9CD06A), 1); });
}

// A garden pond seen from above: ripples, lily pads and a ring of stones in the lawn.
void pond(cairo_t* cr, Random& rnd, int v) {
    grass(cr, rnd, kAll, hex(0x2E5A23), hex(0xA8D672), 2);
    // The ring is what is left of this larger ellipse once the smaller one of water is painted
    // over it: 16 units wide at the sides and 15 at the top and bottom.
    ellipsePath(cr, 150, 160, 130, 105);
    clipped(cr, [&] { stones(cr, rnd, {0, 40, kSide, 280}, 10, hex(0xA89F8C), hex(0x4D4335)); });
    ellipsePath(cr, 150, 160, 114, 90);
    clipped(cr, [&] {
        waveRows(cr, rnd, {30, 60, 270, 260}, hex(v ? 0x3A7A8A : 0x4A9AB0), hex(0x143A4A),
                 hex(0xCFEFFF));
    });
    for (int k = 0; k < 9; ++k) {
        const double x = 150 + rnd.range(-85, 85), y = 160 + rnd.range(-60, 60),
                     r = rnd.range(9, 16);
        cairo_new_path(cr);
        // Starting at the centre makes the arc a sector. It leaves out the angles from cut to cut
        // + 0.35, about 20 degrees, which gives the leaf its notch.
        cairo_move_to(cr, x, y);
        const double cut = rnd.range(0, 2 * M_PI);
        cairo_arc(cr, x, y, r, cut + 0.35, cut + 2 * M_PI);
        cairo_close_path(cr);
        setColour(cr, jitter(rnd, hex(0x4A8A3A), 0.2));
        cairo_fill(cr);
        cairo_set_line_width(cr, 0.8);
        setColour(cr, hex(0x2A5A22));
        // The veins lie 1 to 6 radians after the cut. The notch begins again at about 6.28, so
        // none of them crosses it.
        for (int l = 1; l < 7; ++l) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + r * 0.9 * std::cos(cut + l), y + r * 0.9 * std::sin(cut + l));
        }
        cairo_stroke(cr);
        // The pads numbered 0, 3 and 6 carry a flower, so there are three in each picture.
        if (k % 3 == 0) {
            for (int l = 0; l < 6; ++l)
                ellipsePath(cr, x + 3 * std::cos(l), y + 3 * std::sin(l), 4, 1.8, l);
            setColour(cr, hex(v ? 0xFFFFFF : 0xF4A6C0));
            cairo_fill(cr);
            disc(cr, x, y, 1.6, hex(0xFFD166));
        }
    }
    for (int k = 0; k < 3; ++k) {
        // These ranges are tighter than those of the pads and keep the whole shape, 9 units long
        // each way, inside the water.
        const double x = rnd.range(80, 220), y = rnd.range(110, 210);
        ellipsePath(cr, x, y, 9, 4, rnd.range(0, 3));
        setColour(cr, hex(k % 2 ? 0xF4A261 : 0xE76F51));
        cairo_fill(cr);
    }
}

// A market square: stalls under striped awnings with their crates of fruit, on cobbles
// before a row of brick houses.
void market(cairo_t* cr, Random& rnd, int v) {
    clouds(cr, rnd, 90, v ? kDusk : kDay);
    const Colour walls[3] = {hex(0xB5553C), hex(0xC99A66), hex(0x8E5A4A)};
    for (double x = -6; x < kSide;) {
        const double w = rnd.range(34, 50);
        house(cr, rnd, x, 170, w, rnd.range(80, 110),
              {walls[rnd.below(3)], hex(0x6A3A30), hex(0x6C8EAD), v == 1});
        x += w + rnd.range(0, 3);
    }
    cairo_rectangle(cr, 0, 168, kSide, 132);
    clipped(cr, [&] { stones(cr, rnd, {0, 168, kSide, kSide}, 7, hex(0x9A8E7E), hex(0x4A4036)); });
    const Colour awnings[4] = {hex(0xE63946), hex(0x2A9D8F), hex(0xF4A261), hex(0x457B9D)};
    const Colour fruit[5] = {hex(0xE63946), hex(0xF4A261), hex(0xFFD166), hex(0x90BE6D),
                             hex(0x7B2CBF)};
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 3; ++k) {
            // The nearer row is moved 40 to the left, so its stalls stand before the gaps of the
            // row behind. It is painted second, as it has to cover that row.
            const double w = 84 - row * 4, x = 10 + k * 96 + rnd.range(-6, 6) - row * 40;
            const double top = 150 + row * 70;
            // Posts, the counter of crates, then the awning over them.
            cairo_rectangle(cr, x + 2, top, 3, 62);
            cairo_rectangle(cr, x + w - 5, top, 3, 62);
            setColour(cr, hex(0x5A4330));
            cairo_fill(cr);
            for (int c = 0; c < 4; ++c) {
                // The width between the margins is split into four cells, with 2 units left free
                // between crates. A stall 84 wide has cells of 19 and crates of 17.
                const double cx = x + 4 + c * (w - 8) / 4, cw = (w - 8) / 4 - 2;
                cairo_rectangle(cr, cx, top + 40, cw, 20);
                clipped(cr, [&] {
                    bricks(cr, rnd, {cx, top + 40, cx + cw, top + 60}, cw, 5, hex(0xB08A5A),
                           hex(0x6A4E30));
                });
                const Colour f = fruit[rnd.below(5)];
                for (int n = 0; n < 9; ++n) {
                    // Whole-number division is meant here: n from 0 to 4 gives the lower layer of
                    // five, and 5 to 8 a second layer of four, 3 units higher.
                    const double fx = cx + 2 + (n % 5) * (cw - 4) / 4, fy = top + 40 - (n / 5) * 3;
                    cairo_new_path(cr);
                    cairo_arc(cr, fx, fy, 2.6, 0, 2 * M_PI);
                    setColour(cr, jitter(rnd, f, 0.2));
                    cairo_fill(cr);
                    cairo_new_path(cr);
                    cairo_arc(cr, fx - 0.8, fy - 0.9, 0.9, 0, 2 * M_PI);
                    setColour(cr, lighter(f, 0.6));
                    cairo_fill(cr);
                }
            }
            const Colour a = awnings[rnd.below(4)];
            cairo_new_path(cr);
            // The awning is painted after the posts and covers their upper ends. It is wider at
            // its front edge than at its back, as if sloping towards the viewer.
            cairo_move_to(cr, x - 4, top + 10);
            cairo_line_to(cr, x + 6, top - 12);
            cairo_line_to(cr, x + w - 6, top - 12);
            cairo_line_to(cr, x + w + 4, top + 10);
            cairo_close_path(cr);
            clipped(cr, [&] {
                // The stripes start and end beyond the awning and are a little taller than it, so
                // the clip alone gives them their slanted ends.
                for (double sx = x - 8; sx < x + w + 8; sx += 8) {
                    cairo_rectangle(cr, sx, top - 14, 4, 26);
                    setColour(cr, hex(0xFFF8EC));
                    cairo_fill(cr);
                    cairo_rectangle(cr, sx + 4, top - 14, 4, 26);
                    setColour(cr, a);
                    cairo_fill(cr);
                }
            });
            for (double sx = x - 4; sx < x + w + 2; sx += 8) {
                cairo_new_path(cr);
                // From 0 to pi is the lower half of the circle, so the scallops hang down from the
                // front edge.
                cairo_arc(cr, sx + 4, top + 10, 4, 0, M_PI);
                setColour(cr, int((sx - x) / 8) % 2 ? a : hex(0xFFF8EC));
                cairo_fill(cr);
            }
        }
}

// `variant` is handed to the scene as v. It should be 0 or 1: quilt uses it as an index, and
// several scenes light their windows only for exactly 1.
struct Recipe {
    Scene scene;
    int variant;
};

// The first pictures are the ones a new player sees first: the liveliest come first.
const Recipe kRecipes[kBuiltinPictures] = {
    {harbour, 0}, {market, 0}, {castle, 0}, {lighthouse, 0}, {mountainLake, 0}, {nightTown, 0},
    {pond, 0},    {beach, 0},  {quilt, 0},  {forest, 1},     {meadow, 0},       {fields, 0},
    {harbour, 1}, {market, 1}, {castle, 1}, {lighthouse, 1}, {mountainLake, 1}, {nightTown, 1},
    {pond, 1},    {beach, 1},  {quilt, 1},  {forest, 0},     {meadow, 1},       {fields, 1},
};

}  // namespace

Pixels builtinPicture(int number, int scale) {
    // Numbers count from 1, so 1 picks the first recipe. Larger ones wrap around to the start of
    // the table, but they still get a seed of their own.
    const Recipe& r = kRecipes[(number - 1) % kBuiltinPictures];
    Canvas canvas{int(kSide), int(kSide), scale};
    // The seed depends on the number alone and not on the scale, so both scales see the same
    // random sequence. Adding, removing or reordering a draw from rnd in a scene changes
    // everything drawn after it in that picture.
    Random rnd(0x5EED0000u + std::uint64_t(number) * 7919u);
    r.scene(canvas.cr(), rnd, r.variant);
    return canvas.rgb();
}

}  // namespace assets

// "Mosaic": six stone mosaics of old motifs laid in small tesserae, and six windows of
// leaded glass (two rose windows, pointed arches, a round lamp shade, a lattice, a star
// tiling).
#include "Random.h"
#include "SceneDetail.h"
#include "ServerPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace assets {

namespace {

constexpr double kSide = 300;
// Colour at (u, v), both 0 .. 1, v downwards.
using Field = std::function<Colour(double u, double v)>;

// Clamping lets callers pass an open-ended t. treeMotif, for one, passes 1 - cy, which reaches 2
// at the top of the crown and gives the plain light green there.
Colour lerp(const Colour& a, const Colour& b, double t) {
    return mix(a, b, std::clamp(t, 0.0, 1.0));
}

// The value depends only on its arguments, so every pixel of a stone finds the same number without
// any table. Another salt gives another pattern, and the unsigned arithmetic may wrap freely.
std::uint32_t hashCell(int i, int j, int salt) {
    std::uint32_t h = std::uint32_t(i) * 73856093u ^ std::uint32_t(j) * 19349663u ^
                      std::uint32_t(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Sampled at the large size and averaged down for the normal one, so both match.
Pixels render(const Field& field, int scale) {
    const int size = int(kSide) * 2;
    Pixels p(size, size, 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1, from 0.5 / 600 to
            // 599.5 / 600. Fields rely on this when they turn v into a row or band index.
            const Colour c = field((x + 0.5) / size, (y + 0.5) / size);
            std::uint8_t* d = p.at(x, y);
            d[0] = std::uint8_t(std::clamp(c.r, 0.0, 1.0) * 255 + 0.5);
            d[1] = std::uint8_t(std::clamp(c.g, 0.0, 1.0) * 255 + 0.5);
            d[2] = std::uint8_t(std::clamp(c.b, 0.0, 1.0) * 255 + 0.5);
        }
    return scale == 2 ? p : downscale(p, 2);
}

// Lays the motif in rows of square stones (every other row shifted by half a stone), with
// grout between them, a slight shade per stone and a chequered border.
Field tesserae(const Field& motif, const Colour& borderA, const Colour& borderB, int salt) {
    // Everything is captured by value, because the returned field outlives the arguments of this
    // call.
    return [=](double u, double v) {
        // There are 52 rows, so a stone is about 11.5 pixels wide in the 600 pixel sampling.
        const double t = 1.0 / 52;
        const int row = int(v / t);
        const double shift = (row % 2) * t / 2;
        const int col = int(std::floor((u + shift) / t));
        // Position within the stone, 0 to 1. The grout takes 0.1 at the left and top and 0.06 at
        // the right and bottom.
        const double lu = (u + shift) / t - col, lv = v / t - row;
        if (lu < 0.1 || lv < 0.1 || lu > 0.94 || lv > 0.94) return hex(0xD8D0C0);
        // The motif is asked only for the stone's centre, which gives each stone one flat colour.
        // In shifted rows the centres run from 0 to 1 inclusive, as the stones at both ends are
        // cut in half.
        const double cu = (col + 0.5) * t - shift, cv = (row + 0.5) * t;
        Colour c;
        // Distance from the stone's centre to the nearest side, so a stone falls wholly into one
        // band. Row 3 has its centre at 3.5 / 52 = 0.067 and still belongs to the border. About
        // two border stones in three take borderA.
        const double edge = std::min({cu, cv, 1 - cu, 1 - cv});
        // Border stones are laid in both colours at random, so no stretch of it repeats.
        if (edge < 0.07)
            c = (hashCell(col, row, salt + 7) % 3) ? borderA : borderB;
        else if (edge < 0.085)
            c = hex(0x2B2B2B);
        else
            c = motif(cu, cv);
        // The factor runs from 0.7 to just under 1.2; render clamps what goes past full
        // brightness. The border choice uses a different salt, so shade and colour do not go
        // together.
        const double shade = 0.7 + 0.5 * (hashCell(col, row, salt) % 1000) / 1000.0;
        return Colour{c.r * shade, c.g * shade, c.b * shade, 1};
    };
}

// As v points down, angles grow clockwise on the picture. The motifs take the cosine of whole
// multiples of the angle, so no seam shows where it jumps from pi to -pi.
double polarAngle(double u, double v) { return std::atan2(v - 0.5, u - 0.5); }
double radius(double u, double v) { return std::hypot(u - 0.5, v - 0.5); }

Colour sunMotif(double u, double v) {
    const double r = radius(u, v), a = polarAngle(u, v);
    if (r < 0.14) return lerp(hex(0xFFE066), hex(0xF59E0B), r / 0.14);
    // The absolute cosine peaks 16 times round the circle, and the cube narrows each peak to a
    // ray. Rays reach from 0.16 out to 0.30.
    const double ray = 0.16 + 0.14 * std::pow(std::abs(std::cos(a * 8)), 3);
    if (r < ray) return hex(0xEA7317);
    return (int(r * 22) % 2) ? hex(0x1F4E89) : hex(0x2F6DB5);
}

Colour fishMotif(double u, double v) {
    const double bx = (u - 0.46) / 0.26, by = (v - 0.5) / 0.14;
    // The tests run from front to back and the first hit wins. The eye lies inside the body's
    // ellipse and would vanish if it were tested later.
    if ((u - 0.31) * (u - 0.31) + (v - 0.45) * (v - 0.45) < 0.0005) return hex(0x111111);
    if (bx * bx + by * by < 1) return (std::fmod(u * 30, 2) < 1) ? hex(0xE4572E) : hex(0xF3A712);
    // A triangle that opens away from the body: at u = 0.8 it reaches 0.108 above and below the
    // middle.
    if (u > 0.68 && u < 0.86 && std::abs(v - 0.5) < (u - 0.68) * 0.9) return hex(0xE4572E);
    const double wave = 0.04 * std::sin(u * 18);
    return (int((v + wave) * 14) % 2) ? hex(0x3FA7D6) : hex(0x29648A);
}

Colour birdMotif(double u, double v) {
    const double bx = (u - 0.5) / 0.22, by = (v - 0.55) / 0.12;
    const double hx = (u - 0.7) / 0.07, hy = (v - 0.44) / 0.07;
    if ((u - 0.72) * (u - 0.72) + (v - 0.43) * (v - 0.43) < 0.0003) return hex(0x111111);
    if (u > 0.76 && u < 0.84 && std::abs(v - 0.45) < (0.84 - u) * 0.4) return hex(0xF2A541);
    if (hx * hx + hy * hy < 1 || bx * bx + by * by < 1) return hex(0xF4F1EA);
    // A slanted ellipse that rises to the right. It is tested after the body and so shows only
    // where it sticks out behind it.
    const double wx = (u - 0.42) / 0.2, wy = (v - 0.4 + (u - 0.42) * 0.8) / 0.08;
    if (wx * wx + wy * wy < 1) return hex(0xC9C3B6);
    if (v > 0.78) return (int(u * 12) % 2) ? hex(0x6A994E) : hex(0x386641);
    return lerp(hex(0xC8553D), hex(0xE8A87C), v);
}

Colour flowerMotif(double u, double v) {
    const double r = radius(u, v), a = polarAngle(u, v);
    if (r < 0.07) return hex(0xF9C74F);
    const double petal = 0.12 + 0.18 * std::abs(std::cos(a * 3));
    if (r < petal) return lerp(hex(0xF94144), hex(0xB5179E), r / petal);
    // The quarter-turn phase puts the six leaves between the six petals: a leaf is longest, 0.36,
    // where a petal is shortest, 0.12.
    const double leaf = 0.2 + 0.16 * std::abs(std::cos(a * 3 + M_PI / 2));
    if (r < leaf) return hex(0x43AA8B);
    return (int(std::floor(u * 10) + std::floor(v * 10)) % 2) ? hex(0xF1E3C8) : hex(0xE7D3AF);
}

Colour treeMotif(double u, double v) {
    const double cx = (u - 0.5) / 0.3, cy = (v - 0.38) / 0.26;
    if (cx * cx + cy * cy < 1) {
        // Fruit sits in every other cell of a 9 x 9 grid, as a dot with a radius of about a
        // quarter of a cell.
        const int fi = int(u * 9), fj = int(v * 9);
        const double fu = u * 9 - fi - 0.5, fv = v * 9 - fj - 0.5;
        if ((fi + fj) % 2 == 0 && fu * fu + fv * fv < 0.06) return hex(0xD62828);
        return lerp(hex(0x2D6A4F), hex(0x52B788), 1 - cy);
    }
    // The trunk is 0.05 wide on each side and flares below v = 0.72, up to 0.12 at its foot. It
    // comes before the ground test because the foot overlaps the ground between 0.84 and 0.86.
    if (std::abs(u - 0.5) < 0.05 + std::max(0.0, v - 0.72) * 0.5 && v > 0.55 && v < 0.86)
        return hex(0x6F4518);
    if (v > 0.84) return hex(0x9C6644);
    return lerp(hex(0xFFD166), hex(0xF8961E), v);
}

Colour waveMotif(double u, double v) {
    // v must stay below 1, or band would be 5 and run past the end of sea. Stone centres reach
    // 51.5 / 52 at most.
    const int band = int(v * 5);
    const double local = v * 5 - band;
    // Three waves fit across the width. The crest stays between 0.15 and 0.85 of its band, so the
    // foam line, 0.12 to each side, is not cut off at the band's edge.
    const double crest = 0.5 + 0.35 * std::sin(u * 6 * M_PI + band * 1.3);
    const Colour sea[5] = {hex(0x0B3954), hex(0x087E8B), hex(0x0B3954), hex(0x087E8B),
                           hex(0x0B3954)};
    if (std::abs(local - crest) < 0.12) return hex(0xBFD7EA);
    return local < crest ? sea[band] : lerp(sea[band], hex(0xFFFFFF), 0.25);
}

// Voronoi glass: nearest site gives the pane, lead where two panes meet.
struct Sites {
    // Parallel lists: one index is one site, so all three must keep the same length.
    std::vector<double> x, y;
    std::vector<Colour> colour;
};

Sites scatter(Random& rnd, int n, const std::vector<Colour>& palette) {
    Sites s;
    for (int k = 0; k < n; ++k) {
        // Place and colour are drawn in a fixed order, so a seed repeats its picture; changing the
        // order of the draws changes every window. The palette must not be empty.
        s.x.push_back(rnd.uniform());
        s.y.push_back(rnd.uniform());
        s.colour.push_back(palette[std::size_t(rnd.below(int(palette.size())))]);
    }
    return s;
}

Colour glass(const Sites& s, double u, double v) {
    // The start value 9 exceeds any distance the windows can produce. With no sites both stay 9,
    // and the lead test returns before the empty colour list is read.
    double d1 = 9, d2 = 9;
    std::size_t best = 0;
    for (std::size_t k = 0; k < s.x.size(); ++k) {
        const double d = std::hypot(u - s.x[k], v - s.y[k]);
        if (d < d1) {
            // The old nearest site becomes the second nearest, so it has to be saved before d1 is
            // overwritten.
            d2 = d1;
            d1 = d;
            best = k;
        } else if (d < d2) {
            d2 = d;
        }
    }
    // The two distances are equal on the border between panes. Straight between two sites the lead
    // is 0.008 wide, 2.4 of the 300 units, and it widens away from there.
    if (d2 - d1 < 0.008) return hex(0x1A1A1A);
    // Light through glass: brighter at the middle of each pane.
    return lerp(s.colour[best], hex(0xFFFFFF), 0.35 * std::max(0.0, 1 - d1 * 14));
}

bool inArch(double u, double v, double left, double right, double top, double bottom) {
    if (u < left || u > right || v > bottom) return false;
    // Pointed arch: two arcs of radius w centred on the opposite springing points, which
    // meet at the apex w * sqrt(3) / 2 above them.
    const double w = right - left, spring = top + w * std::sqrt(3.0) / 2;
    // Below the springing line only the straight sides count, and those were tested above. For the
    // outer arch of lancetWindow, w is 0.64 and spring is 0.06 + 0.554 = 0.614.
    if (v >= spring) return true;
    return std::hypot(u - left, v - spring) <= w && std::hypot(u - right, v - spring) <= w &&
           v >= top;
}

Colour stone(double u, double v) {
    const int row = int(v * 14);
    const double shift = (row % 2) * 0.5;
    const double lu = u * 7 + shift - std::floor(u * 7 + shift), lv = v * 14 - row;
    // Blocks are twice as wide as they are high, so 0.04 of the width and 0.08 of the height give
    // joints of equal thickness.
    if (lu < 0.04 || lv < 0.08) return hex(0x5C5346);
    return lerp(hex(0x8D8170), hex(0xA69A86), (hashCell(int(u * 7 + shift), row, 3) % 100) / 100.0);
}

Field lancetWindow(int seed) {
    Random rnd{std::uint64_t(seed)};
    auto sites =
        std::make_shared<Sites>(scatter(rnd, 70,
                                        {hex(0x1D4E89), hex(0x2A9D8F), hex(0xE9C46A), hex(0xE76F51),
                                         hex(0x8E44AD), hex(0x3A86FF), hex(0xC1121F)}));
    // The sites are made once and shared by pointer, so copying the field does not copy its 70
    // panes.
    return [sites](double u, double v) {
        if (!inArch(u, v, 0.18, 0.82, 0.06, 0.94)) return stone(u, v);
        // The second arch is inset by 0.02, which leaves a dark frame between the stonework and
        // the glass.
        if (!inArch(u, v, 0.2, 0.8, 0.08, 0.92)) return hex(0x1A1A1A);
        return glass(*sites, u, v);
    };
}

Field lampShade(int seed) {
    Random rnd{std::uint64_t(seed)};
    // Both sets draw from one generator, leaves first, so a change in the number of leaves moves
    // the petals too.
    auto sites = std::make_shared<Sites>(scatter(rnd, 90, {hex(0x9BC53D), hex(0x5B8E7D)}));
    auto petals = std::make_shared<Sites>(
        scatter(rnd, 60, {hex(0xF4A259), hex(0xBC4B51), hex(0xF2CC8F), hex(0xE07A5F)}));
    return [sites, petals](double u, double v) {
        const double r = radius(u, v);
        if (r > 0.46) return lerp(hex(0x2B2118), hex(0x120D09), (r - 0.46) * 4);
        if (r > 0.44) return hex(0x1A1A1A);
        // Flowers in a ring, leaves elsewhere.
        const double ring = std::abs(r - 0.28);
        // The half-width swings between 0.04 and 0.14 in seven bulges, so flowers stay between
        // radius 0.14 and 0.42, clear of the hub and the rim.
        const bool flower = ring < 0.09 + 0.05 * std::cos(polarAngle(u, v) * 7);
        // Stretching the coordinates by 1.5 makes the same panes look a third smaller in the hub.
        if (r < 0.1) return glass(*sites, u * 1.5, v * 1.5);
        return glass(flower ? *petals : *sites, u, v);
    };
}

Colour lattice(double u, double v) {
    // Three arches side by side, filled with diamond quarries and a coloured border.
    const double lefts[3] = {0.06, 0.37, 0.68};
    for (int k = 0; k < 3; ++k) {
        const double l = lefts[k], r = l + 0.26;
        if (!inArch(u, v, l, r, 0.12, 0.92)) continue;
        // Nested arches give the layers from outside in: 0.02 of lead, 0.025 of coloured band,
        // then the quarries.
        if (!inArch(u, v, l + 0.02, r - 0.02, 0.14, 0.9)) return hex(0x1A1A1A);
        if (!inArch(u, v, l + 0.045, r - 0.045, 0.17, 0.875)) {
            const Colour band[3] = {hex(0xC1121F), hex(0x1D4E89), hex(0xE9C46A)};
            return (int(v * 40) % 4 == 0) ? hex(0x1A1A1A) : band[k];
        }
        // Whole values of a and b are the two sets of diagonal leads. b is negative where v
        // exceeds u, so floor is needed here; a plain cast would round towards zero and merge two
        // cells.
        const double a = (u + v) * 16, b = (u - v) * 16;
        const double fa = a - std::floor(a), fb = b - std::floor(b);
        if (fa < 0.06 || fb < 0.06) return hex(0x2A2A2A);
        const bool jewel = (int(std::floor(a)) + int(std::floor(b))) % 5 == 0;
        return jewel ? hex(0x7B2CBF) : lerp(hex(0xE8F1D9), hex(0xC9DDB7), fa);
    }
    return stone(u, v);
}

Colour starTiling(double u, double v) {
    const double cells = 4;
    // Position within one of the 4 x 4 tiles, -0.5 to 0.5 from its centre.
    const double x = u * cells - std::floor(u * cells) - 0.5;
    const double y = v * cells - std::floor(v * cells) - 0.5;
    const double r = std::hypot(x, y);
    // Eight-point star: a square and the same square turned by 45 degrees.
    const double sq1 = std::max(std::abs(x), std::abs(y));
    // Dividing by the root of two gives the turned square the same half-side as the upright one.
    // The smaller of the two values then describes their union, the star.
    const double sq2 = (std::abs(x) + std::abs(y)) / std::sqrt(2.0);
    const double star = std::min(sq1, sq2);
    // The pale outlines are tested first so that they lie over the fills on both sides of them.
    if (std::abs(star - 0.3) < 0.02 || std::abs(r - 0.12) < 0.015) return hex(0xF4F1DE);
    if (star < 0.12) return hex(0xE9C46A);
    if (star < 0.3) return hex(0x1D3557);
    // Measured from the tile's nearest corner: four neighbouring tiles each add a quarter to one
    // red disc.
    const double cx = std::abs(x) - 0.5, cy = std::abs(y) - 0.5;
    if (std::hypot(cx, cy) < 0.17) return hex(0xE63946);
    return hex(0x2A9D8F);
}

// Hammered glass: the light through it breaks into cells of brighter and darker glass.
void glassGrain(cairo_t* cr, Random& rnd, double alpha) {
    // The stones are drawn into a group of their own and laid down in one go, so alpha applies to
    // the finished grain and not to each overlapping stone. Any clip set by the caller still
    // holds.
    cairo_push_group(cr);
    stones(cr, rnd, {0, 0, kSide, kSide}, 9, hex(0x808080), hex(0x202020));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// A picture drawn as a field, laid over with hammered glass.
Pixels hammered(const Pixels& field, int seed, int scale) {
    Canvas canvas{int(kSide), int(kSide), scale};
    paintPicture(canvas.cr(), field, 0, 0, kSide, kSide);
    Random rnd{std::uint64_t(seed)};
    glassGrain(canvas.cr(), rnd, 0.35);
    return canvas.rgb();
}

// The palette needs at least seven colours, as indices 0 to 6 are used. Panes and petals alternate
// between two colours, so folds should be even, or the first and last neighbours match.
void roseWindow(cairo_t* cr, int folds, const std::vector<Colour>& palette) {
    Random rnd(std::uint64_t(folds) * 977);
    bricks(cr, rnd, {0, 0, kSide, kSide}, 34, 16, hex(0x8E8270), hex(0x4A4236));
    const double cx = 150, cy = 150;
    auto leadFill = [&](const Colour& c) {
        setColour(cr, c);
        // The fill keeps the path so that the stroke can follow the same outline; the stroke then
        // clears it for the next shape.
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x141414));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    };
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 136, 0, 2 * M_PI);
    leadFill(palette[0]);
    const double step = 2 * M_PI / folds;
    for (int k = 0; k < folds; ++k) {
        const double a0 = k * step, a1 = a0 + step;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 132, a0, a1);
        // The inner arc runs backwards from a1 to a0, so the path closes round a ring segment. The
        // disc drawn next is centred at 118, midway between 104 and 132.
        cairo_arc_negative(cr, cx, cy, 104, a1, a0);
        cairo_close_path(cr);
        leadFill(palette[std::size_t(k % 2 + 1)]);
        const double am = a0 + step / 2;
        cairo_new_path(cr);
        cairo_arc(cr, cx + 118 * std::cos(am), cy + 118 * std::sin(am), 9, 0, 2 * M_PI);
        leadFill(palette[3]);
        // Petal: a pointed oval from the hub to the outer ring.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, am);
        cairo_move_to(cr, 26, 0);
        // The control points follow the width of the wedge: they lie 29 and 37 off the axis for 8
        // folds, but 19 and 24 for 12.
        cairo_curve_to(cr, 50, -std::tan(step / 2) * 70, 80, -std::tan(step / 2) * 90, 100, 0);
        cairo_curve_to(cr, 80, std::tan(step / 2) * 90, 50, std::tan(step / 2) * 70, 26, 0);
        cairo_close_path(cr);
        // Cairo keeps a path in device space, so it stays rotated after the restore, while
        // leadFill works with the normal matrix again.
        cairo_restore(cr);
        leadFill(palette[std::size_t(4 + k % 2)]);
    }
    // The hub is drawn after the petals and covers their inner tips, which start at the same
    // radius of 26.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 26, 0, 2 * M_PI);
    leadFill(palette[6]);
    for (int k = 0; k < folds; ++k) {
        const double a = k * step;
        cairo_new_path(cr);
        cairo_arc(cr, cx + 14 * std::cos(a), cy + 14 * std::sin(a), 5, 0, 2 * M_PI);
        leadFill(palette[3]);
    }
    // Sunlight streaming through from the upper left.
    cairo_save(cr);
    // Clipping to the window's circle keeps light and grain off the brickwork.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 136, 0, 2 * M_PI);
    cairo_clip(cr);
    glow(cr, 100, 90, 180, Colour{1, 1, 0.9, 0.25});
    glassGrain(cr, rnd, 0.3);
    cairo_restore(cr);
}

}  // namespace

Pixels mosaicPicture(int number, int scale) {
    // Numbers count from 1 and repeat after twelve, so 13 gives the first picture again.
    const int index = (number - 1) % 12;
    const Colour ochre = hex(0xC9A227), slate = hex(0x3D405B), rust = hex(0xA23E48);
    switch (index) {
        case 0:
            // Each mosaic has its own salt, 1 to 6. The border uses salt + 7, 8 to 13, so no two
            // patterns share a value.
            return render(tesserae(sunMotif, ochre, slate, 1), scale);
        case 1:
            return render(tesserae(fishMotif, hex(0xF4F1DE), rust, 2), scale);
        case 2:
            return render(tesserae(birdMotif, slate, ochre, 3), scale);
        case 3:
            return render(tesserae(flowerMotif, hex(0x386641), hex(0xF2E8CF), 4), scale);
        case 4:
            return render(tesserae(treeMotif, rust, ochre, 5), scale);
        case 5:
            return render(tesserae(waveMotif, hex(0xF4F1DE), hex(0x0B3954), 6), scale);
        case 6:
        case 7: {
            // Rose windows are drawn with cairo directly at the wanted scale, unlike the fields,
            // which are sampled point by point.
            Canvas canvas{int(kSide), int(kSide), scale};
            if (index == 6)
                roseWindow(canvas.cr(), 8,
                           {hex(0x1D3557), hex(0xC1121F), hex(0x1D4E89), hex(0xF4D35E),
                            hex(0x2A9D8F), hex(0x8E44AD), hex(0xF4A261)});
            else
                roseWindow(canvas.cr(), 12,
                           {hex(0x3C096C), hex(0x2B9348), hex(0xE9C46A), hex(0xE63946),
                            hex(0x3A86FF), hex(0xFB8500), hex(0xFFFFFF)});
            return canvas.rgb();
        }
        case 8:
            // The field is first rendered to pixels, then painted on a canvas that can take the
            // grain. The last seed belongs to the grain alone and leaves the panes unchanged.
            return hammered(render(lancetWindow(801), scale), 8, scale);
        case 9:
            return hammered(render(lampShade(902), scale), 9, scale);
        case 10:
            return hammered(render(lattice, scale), 10, scale);
        default:
            return hammered(render(starTiling, scale), 11, scale);
    }
}

}  // namespace assets

/*
 * Paints textured fills with cairo: clouds, water, stone, coral, brick, foliage, grass, stars and
 * tiles. Each filler first covers its box with a ground colour or gradient, then draws many small
 * elements over it in rows or at scattered points, later ones on top of earlier ones. Sizes,
 * places and shades come from the caller's Random, with jitter() varying colours and ellipsePath()
 * and blobPath() supplying outlines. The generator is shared state, so adding, dropping or
 * reordering a draw changes what is painted after it. Elements may reach past the box edges, so
 * the caller's clip is what holds them in.
 */
#include "SceneDetail.h"

#include <algorithm>
#include <cmath>

namespace assets {

// Replaces the current path with a unit circle drawn under a moved, turned and stretched matrix.
// The path is not part of what cairo_save() keeps, so the ellipse survives the restore, and a
// later stroke has an even line width. Both radii must be non-zero: cairo rejects a scale of 0 and
// the context then stays in an error state.
void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Sets one radius per bump around a randomly turned circle and leaves the outline as the current
// path for the caller to fill. With r = 10 and rough = 0.18 the radii lie between 8.2 and 11.8.
// `lumps` must be at least 1, and `rough` at most 1 to keep the radii from going negative.
void blobPath(cairo_t* cr, Random& rnd, double x, double y, double r, int lumps, double rough) {
    std::vector<double> radii(static_cast<std::size_t>(lumps));
    for (double& k : radii) k = r * (1 - rough + 2 * rough * rnd.uniform());
    const double turn = rnd.range(0, 2 * M_PI);
    // Index `lumps` gives point 0 again, and `lumps + 1` point 1: the radius wraps by the
    // remainder and the angle has gone one full turn. The loop below relies on this to close the
    // curve.
    auto point = [&](int i, double& px, double& py) {
        const double a = turn + 2 * M_PI * i / lumps;
        px = x + radii[std::size_t(i % lumps)] * std::cos(a);
        py = y + radii[std::size_t(i % lumps)] * std::sin(a);
    };
    // A smooth closed curve through the midpoints, with the points as control points.
    double ax, ay, bx, by;
    point(0, ax, ay);
    point(1, bx, by);
    cairo_new_path(cr);
    cairo_move_to(cr, (ax + bx) / 2, (ay + by) / 2);
    // Runs to `lumps` inclusive. The last curve bends around point 0 and ends midway between
    // points 0 and 1, which is where the path began. Neighbouring curves meet on the straight line
    // between two points, so there is no corner at the joins.
    for (int i = 1; i <= lumps; ++i) {
        double cx, cy, nx, ny;
        point(i, cx, cy);
        point(i + 1, nx, ny);
        cairo_curve_to(cr, cx, cy, cx, cy, (cx + nx) / 2, (cy + ny) / 2);
    }
    cairo_close_path(cr);
}

// One signed draw decides both direction and strength: with amount 0.3, a draw of -0.12 darkens by
// 0.12. The sign is flipped because darker() is given a positive amount.
Colour jitter(Random& rnd, const Colour& c, double amount) {
    const double t = rnd.range(-amount, amount);
    return t > 0 ? lighter(c, t) : darker(c, -t);
}

namespace {

// The rectangle is added to whatever path is current, so call this with no path pending or that
// path is filled too.
void fillBox(cairo_t* cr, const Box& b, const Colour& c) {
    cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    setColour(cr, c);
    cairo_fill(cr);
}

// Share of the way down the box, 0 at the top and 1 at the bottom. Rows start above the box and
// run below it, hence the clamp: for a box from 100 to 200, y = 90 gives 0 and y = 150 gives 0.5.
// The box must have some height, as it is the divisor.
double down(const Box& b, double y) { return std::clamp((y - b.y0) / (b.y1 - b.y0), 0.0, 1.0); }

}  // namespace

namespace {

// One cumulus cloud: a dome of puffs on a flat base, shaded below and lit on its crown.
void cumulus(cairo_t* cr, Random& rnd, double x, double base, double w, double h,
             const Colour& body, const Colour& under) {
    // Long flat clouds need more puffs to stay closed: w = 60 and h = 10 give 3 + int(8.57) = 11.
    const int puffs = 3 + int(w / (h * 0.7));
    std::vector<double> px, py, pr;
    for (int k = 0; k < puffs; ++k) {
        // The sine makes middle puffs both larger and higher than those at the ends. With three
        // puffs u is 1/6, 1/2 and 5/6, so dome is 0.5, 1 and 0.5.
        const double u = (k + 0.5) / puffs, dome = std::sin(M_PI * u);
        pr.push_back(h * (0.35 + 0.45 * dome) * rnd.range(0.8, 1.25));
        px.push_back(x + w * u + rnd.range(-2, 2));
        py.push_back(base - h * 0.75 * dome - pr.back() * 0.3 + rnd.range(-1.5, 1.5));
    }
    // Builds the whole cloud as one path, so one fill covers it without seams between puffs. The
    // new sub-path before each arc keeps cairo from joining the circles with straight lines.
    // `grow` changes only the puffs; the flat base rectangle is moved but keeps its size.
    auto outline = [&](double dx, double dy, double grow) {
        cairo_new_path(cr);
        for (std::size_t k = 0; k < px.size(); ++k) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, px[k] + dx, py[k] + dy, pr[k] * grow, 0, 2 * M_PI);
        }
        cairo_rectangle(cr, x + w * 0.08 + dx, base - h * 0.35 + dy, w * 0.84, h * 0.35);
    };
    outline(0, 0, 1);
    setColour(cr, under);
    cairo_fill(cr);
    // Raised by 0.18 h with smaller puffs, so a band of the `under` shade stays visible along the
    // bottom.
    outline(-1, -h * 0.18, 0.9);
    setColour(cr, mix(body, under, 0.35));
    cairo_fill(cr);
    // The sunlit crown: a smaller copy of the dome up and to the left.
    cairo_new_path(cr);
    for (std::size_t k = 0; k < px.size(); ++k) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, px[k] - pr[k] * 0.2, py[k] - pr[k] * 0.3, pr[k] * 0.7, 0, 2 * M_PI);
    }
    setColour(cr, body);
    cairo_fill(cr);
    cairo_new_path(cr);
    // Takes every second puff, which leaves the brightest spots broken up along the crown.
    for (std::size_t k = 0; k < px.size(); k += 2) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, px[k] - pr[k] * 0.35, py[k] - pr[k] * 0.5, pr[k] * 0.3, 0, 2 * M_PI);
    }
    setColour(cr, lighter(body, 0.6));
    cairo_fill(cr);
}

}  // namespace

void cloudBanks(cairo_t* cr, Random& rnd, const Box& b, const Colour& skyTop, const Colour& skyLow,
                const Colour& light, const Colour& shade) {
    cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    fillVertical(cr, b.y0, b.y1, skyTop, skyLow);
    // Rows of clouds, flatter and smaller towards the horizon; the rows overlap so every
    // stretch of sky has a cloud's edge in it.
    for (double y = b.y0 + 6; y < b.y1 + 12;) {
        // Cloud size, gaps and row spacing all shrink with this factor, from 1.05 at the top to
        // 0.55 at the bottom. The widest cloud is therefore about 105 units in the top rows and 55
        // in the lowest.
        const double t = down(b, y), scale = 1.05 - 0.5 * t;
        for (double x = b.x0 - 40 + rnd.range(0, 30); x < b.x1 + 10;) {
            const double w = rnd.range(30, 100) * scale, h = rnd.range(8, 16) * scale;
            // The share of skyLow rises with t, so clouds near the horizon fade into the sky
            // behind them. The shaded side fades faster, which also lowers their contrast.
            const Colour body = mix(light, skyLow, rnd.range(0, 0.35) + 0.1 * t);
            const Colour under = mix(shade, skyLow, rnd.range(0, 0.3) + 0.2 * t);
            cumulus(cr, rnd, x, y + rnd.range(-3, 3), w, h, body, under);
            // Neighbours may overlap by up to 5 units or stand up to 25 apart, before scaling. The
            // step stays positive because w is at least 30 before the same scaling.
            x += w + rnd.range(-5, 25) * scale;
        }
        y += rnd.range(11, 18) * scale;
    }
}

void waveRows(cairo_t* cr, Random& rnd, const Box& b, const Colour& far, const Colour& near,
              const Colour& crest) {
    cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    fillVertical(cr, b.y0, b.y1, far, near);
    // Nothing here saves the context, so the round cap is still set for the caller's strokes
    // afterwards.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double y = b.y0 + 1; y < b.y1 + 4;) {
        // Waves grow from size 2 at the horizon to 11 at the bottom. Width, height, line width and
        // both steps follow this value, which gives the depth.
        const double t = down(b, y), size = 2 + 9 * t;
        for (double x = b.x0 - 10 + rnd.range(0, size * 2); x < b.x1 + 10;) {
            const double w = size * rnd.range(2.5, 5), h = size * rnd.range(0.3, 0.6);
            const double yy = y + rnd.range(-size * 0.3, size * 0.3);
            const Colour water = mix(far, near, t);
            // The trough's shadow below, then the lit face and the crest line on top.
            cairo_move_to(cr, x, yy + h * 0.6);
            cairo_curve_to(cr, x + w * 0.3, yy + h * 1.4, x + w * 0.7, yy + h * 1.4, x + w,
                           yy + h * 0.6);
            cairo_set_line_width(cr, 0.6 + size * 0.22);
            setColour(cr, darker(water, rnd.range(0.25, 0.45)));
            cairo_stroke(cr);
            cairo_move_to(cr, x, yy + h * 0.5);
            // With y pointing down, the ends sit 0.5 h below yy and the control points pull the
            // middle up to about 0.6 h above it. For h = 4 the crest runs from 2 below to 2.5
            // above.
            cairo_curve_to(cr, x + w * 0.35, yy - h, x + w * 0.6, yy - h, x + w, yy + h * 0.5);
            cairo_set_line_width(cr, 0.5 + size * 0.16);
            setColour(cr, mix(water, crest, rnd.range(0.45, 0.95)));
            cairo_stroke(cr);
            x += w * rnd.range(0.7, 1.3);
        }
        y += size * rnd.range(0.7, 1.1);
    }
}

void stones(cairo_t* cr, Random& rnd, const Box& b, double size, const Colour& base,
            const Colour& joint) {
    fillBox(cr, b, joint);
    // Rows are 0.8 of `size` apart while stones are roughly 0.76 to 1.1 of it across, so some
    // touch or overlap and others leave the joint colour showing.
    for (double y = b.y0 - size * 0.3; y < b.y1 + size * 0.5; y += size * 0.8)
        for (double x = b.x0 - size * 0.3 + rnd.range(0, size * 0.5); x < b.x1 + size * 0.5;
             x += size * rnd.range(0.8, 1.15)) {
            const double r = size * rnd.range(0.38, 0.55);
            const double cx = x + rnd.range(-1, 1) * size * 0.1,
                         cy = y + rnd.range(-1, 1) * size * 0.1;
            const Colour c = jitter(rnd, base, 0.3);
            blobPath(cr, rnd, cx, cy, r, 7, 0.18);
            setColour(cr, c);
            cairo_fill(cr);
            // Lit from the upper left: a lighter cap and a darker underside.
            ellipsePath(cr, cx - r * 0.2, cy - r * 0.25, r * 0.55, r * 0.4, rnd.range(-0.5, 0.5));
            setColour(cr, lighter(c, 0.25));
            cairo_fill(cr);
            cairo_new_path(cr);
            // Angles grow clockwise on screen because y points down, so 0.2 to 0.8 of pi is the
            // lower side of the stone.
            cairo_arc(cr, cx, cy, r * 0.8, 0.2 * M_PI, 0.8 * M_PI);
            cairo_set_line_width(cr, std::max(0.6, r * 0.18));
            setColour(cr, darker(c, 0.3));
            cairo_stroke(cr);
        }
}

void rockFace(cairo_t* cr, Random& rnd, const Box& b, double size, const Colour& base,
              const Colour& crack) {
    fillBox(cr, b, crack);
    const double h = size * 0.6;
    for (double y = b.y0 - h; y < b.y1 + h; y += h * rnd.range(0.8, 1.1))
        for (double x = b.x0 - size + rnd.range(0, size); x < b.x1 + size;) {
            const double w = size * rnd.range(0.7, 1.7);
            // Each corner gets its own height, which tilts the slab's edges. The bottom corners
            // reach 0.9 to 1.3 h down, about as far as the next row or past it, so the strata
            // interlock.
            const double tl = y + rnd.range(-0.3, 0.3) * h, tr = y + rnd.range(-0.3, 0.3) * h;
            const double bl = y + h * rnd.range(0.9, 1.3), br = y + h * rnd.range(0.9, 1.3);
            // Taken off both sides of a slab, so the crack at the top between neighbours is twice
            // this: 2.4 units for size 20. The floor of 0.5 keeps cracks visible on small slabs.
            const double gap = std::max(0.5, size * 0.06);
            const Colour c = jitter(rnd, base, 0.28);
            cairo_new_path(cr);
            cairo_move_to(cr, x + gap, tl);
            cairo_line_to(cr, x + w - gap, tr);
            cairo_line_to(cr, x + w - gap - rnd.range(0, w * 0.2), br);
            cairo_line_to(cr, x + gap + rnd.range(0, w * 0.2), bl);
            cairo_close_path(cr);
            setColour(cr, c);
            cairo_fill(cr);
            // The face turned to the light, a wedge from the top edge down the left.
            const double split = x + w * rnd.range(0.3, 0.7);
            cairo_move_to(cr, x + gap, tl);
            // Height of the top edge at `split`, by linear interpolation, so the lit wedge follows
            // the slab's slope. With tl = 10, tr = 14 and a split halfway, it is 12.
            cairo_line_to(cr, split, tl + (tr - tl) * (split - x) / w);
            cairo_line_to(cr, x + gap + w * 0.1, bl);
            cairo_close_path(cr);
            setColour(cr, lighter(c, rnd.range(0.15, 0.35)));
            cairo_fill(cr);
            x += w;
        }
}

void coralWall(cairo_t* cr, Random& rnd, const Box& b, double size, const Colour& top,
               const Colour& deep) {
    fillBox(cr, b, darker(deep, 0.3));
    // Muted coral tints: far off, the water takes most of their colour.
    const Colour tints[5] = {hex(0xFF8A7A), hex(0xFFC070), hex(0xC890E0), hex(0x80D8A0),
                             hex(0xF0A0C0)};
    for (double y = b.y0 - size * 0.3; y < b.y1 + size * 0.5; y += size * rnd.range(0.35, 0.5))
        for (double x = b.x0 - size + rnd.range(0, size * 0.6); x < b.x1 + size;
             x += size * rnd.range(0.5, 0.9)) {
            const double t = down(b, y), r = size * rnd.range(0.35, 0.6);
            const Colour water = mix(top, deep, t);
            // The tint supplies only 10 to 30 percent of the colour; the rest is the water at this
            // depth.
            const Colour c =
                jitter(rnd, mix(water, tints[rnd.below(5)], rnd.range(0.1, 0.3)), 0.25);
            cairo_save(cr);
            // Moving first and flattening second squashes the clump about its own centre. The
            // other order would scale y as well and shift the row upwards.
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1, 0.7);
            blobPath(cr, rnd, 0, 0, r, 6 + rnd.below(4), 0.3);
            cairo_restore(cr);
            setColour(cr, darker(c, 0.35));
            cairo_fill(cr);
            cairo_save(cr);
            // The second blob is smaller and set up and to the left, so the dark one beneath shows
            // as a shadow, mostly at the lower right.
            cairo_translate(cr, x - r * 0.08, y - r * 0.1);
            cairo_scale(cr, 1, 0.7);
            blobPath(cr, rnd, 0, 0, r * 0.85, 7, 0.2);
            cairo_restore(cr);
            setColour(cr, c);
            cairo_fill(cr);
            setColour(cr, lighter(c, 0.35));
            for (int p = 0; p < 5; ++p) {
                cairo_new_path(cr);
                // The ranges lean to negative offsets, which gathers the specks on the lit upper
                // left part of the clump.
                cairo_arc(cr, x + rnd.range(-0.6, 0.5) * r, y + rnd.range(-0.45, 0.2) * r,
                          std::max(0.5, r * 0.09), 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
}

void bricks(cairo_t* cr, Random& rnd, const Box& b, double width, double height,
            const Colour& brick, const Colour& mortar) {
    fillBox(cr, b, mortar);
    const double gap = std::max(0.8, height * 0.14);
    int row = 0;
    for (double y = b.y0; y < b.y1; y += height, ++row) {
        // Odd courses start half a brick further left so the joints do not line up. For width 30,
        // even rows begin 0 to 6 units left of the box and odd rows 15 to 21, so the left edge is
        // covered either way.
        double x = b.x0 - (row % 2 ? width * 0.5 : 0) - rnd.range(0, width * 0.2);
        while (x < b.x1) {
            const double w = width * rnd.range(0.8, 1.2);
            // Roughly one brick in eight is clearly darker than its neighbours; the others vary by
            // up to 0.2.
            const Colour c = rnd.uniform() < 0.12 ? darker(brick, rnd.range(0.25, 0.4))
                                                  : jitter(rnd, brick, 0.2);
            // Half the gap is taken from each side, so two bricks together leave one full joint.
            // For height 10 the gap is 1.4 and the brick face 8.6 high.
            cairo_rectangle(cr, x + gap / 2, y + gap / 2, w - gap, height - gap);
            setColour(cr, c);
            cairo_fill(cr);
            cairo_rectangle(cr, x + gap / 2, y + gap / 2, w - gap, (height - gap) * 0.25);
            setColour(cr, lighter(c, 0.18));
            cairo_fill(cr);
            x += w;
        }
    }
}

void leaves(cairo_t* cr, Random& rnd, const Box& b, double size, const Colour& dark,
            const Colour& light) {
    fillBox(cr, b, darker(dark, 0.35));
    const double area = (b.x1 - b.x0 + 2 * size) * (b.y1 - b.y0 + 2 * size);
    // About 2.2 leaves per size-by-size square, counted with a margin of one `size` on every side.
    // An 80 x 80 box with size 10 counts as 100 x 100 and gets 220 leaves. `size` must not be 0.
    const int count = int(area / (size * size) * 2.2);
    // With a count of 0 the body does not run, so the division by `count` inside is never reached
    // with 0.
    for (int k = 0; k < count; ++k) {
        const double x = rnd.range(b.x0 - size, b.x1 + size);
        const double y = rnd.range(b.y0 - size, b.y1 + size);
        // Later leaves lie on top and catch more light.
        const double lit = std::clamp(double(k) / count * 0.8 + rnd.range(-0.25, 0.35), 0.0, 1.0);
        const double angle = rnd.range(0, 2 * M_PI), s = size * rnd.range(0.7, 1.3);
        const Colour c = mix(dark, light, lit);
        ellipsePath(cr, x, y, s * 0.5, s * 0.22, angle);
        setColour(cr, c);
        cairo_fill(cr);
        // The midrib uses the leaf's own angle and runs 0.45 s each way, stopping just short of
        // the tips at 0.5 s.
        cairo_move_to(cr, x - s * 0.45 * std::cos(angle), y - s * 0.45 * std::sin(angle));
        cairo_line_to(cr, x + s * 0.45 * std::cos(angle), y + s * 0.45 * std::sin(angle));
        cairo_set_line_width(cr, std::max(0.4, s * 0.05));
        setColour(cr, darker(c, 0.35));
        cairo_stroke(cr);
    }
}

void grass(cairo_t* cr, Random& rnd, const Box& b, const Colour& dark, const Colour& light,
           double flowers) {
    fillBox(cr, b, darker(dark, 0.2));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Colour blooms[4] = {hex(0xFFE066), hex(0xFFFFFF), hex(0xE85D75), hex(0xB28DFF)};
    // `y` is the root of a blade, which grows upwards. Rows therefore go on 14 units below the
    // box, so the bottom edge is covered by blades as well.
    for (double y = b.y0; y < b.y1 + 14;) {
        const double t = down(b, y), h = 5 + 12 * t;
        for (double x = b.x0 - 4 + rnd.range(0, 2); x < b.x1 + 4; x += rnd.range(0.8, 2.2) + t) {
            const double lean = rnd.range(-0.5, 0.5) * h;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x, y - h * 0.5, x + lean * 0.5, y - h * 0.8, x + lean, y - h);
            cairo_set_line_width(cr, 0.5 + 0.9 * t);
            setColour(cr, mix(dark, light, rnd.range(0, 1)));
            cairo_stroke(cr);
            // `flowers` = 1 puts a bloom on about one blade in 20, and 0 gives none.
            if (rnd.uniform() < flowers * 0.05) {
                cairo_new_path(cr);
                cairo_arc(cr, x + lean, y - h, 0.8 + 1.6 * t, 0, 2 * M_PI);
                setColour(cr, blooms[rnd.below(4)]);
                cairo_fill(cr);
            }
        }
        // The step grows from 1.5 to 5.5 while blades grow from 5 to 17, so each row stands in
        // front of the one behind it and hides its roots.
        y += 1.5 + 4 * t;
    }
}

void starDrifts(cairo_t* cr, Random& rnd, const Box& b, const Colour& deep, const Colour& wispA,
                const Colour& wispB) {
    fillBox(cr, b, deep);
    const double w = b.x1 - b.x0, h = b.y1 - b.y0;
    // Clouds of glowing gas: soft puffs strung along a few curving filaments, crossed by
    // lanes of dark dust.
    for (int k = 0; k < 16; ++k) {
        double x = b.x0 + rnd.range(-0.1, 1.1) * w, y = b.y0 + rnd.range(-0.1, 1.1) * h;
        double a = rnd.range(0, 2 * M_PI);
        const Colour c = mix(wispA, wispB, rnd.uniform());
        // Each puff moves on by 0.6 of its radius and turns by up to half a radian, so successive
        // puffs overlap into a bending strand. A radius of 20 moves the centre 12 units.
        for (int p = 0; p < 28; ++p) {
            const double r = rnd.range(5, 22), alpha = rnd.range(0.12, 0.4);
            cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
            const Colour tint = mix(c, Colour{1, 1, 1}, rnd.range(0, 0.4));
            cairo_pattern_add_color_stop_rgba(g, 0, tint.r, tint.g, tint.b, alpha);
            // The outer stop keeps the same tint at alpha 0, so the puff fades out with no visible
            // rim.
            cairo_pattern_add_color_stop_rgba(g, 1, tint.r, tint.g, tint.b, 0);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            // The context holds its own reference to the source, so ours can go at once. Without
            // this, each of the 16 x 28 puffs would leak a pattern.
            cairo_pattern_destroy(g);
            a += rnd.range(-0.5, 0.5);
            x += std::cos(a) * r * 0.6;
            y += std::sin(a) * r * 0.6;
        }
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 6; ++k) {
        const double x = b.x0 + rnd.uniform() * w, y = b.y0 + rnd.uniform() * h;
        const double a = rnd.range(0, 2 * M_PI), len = rnd.range(60, 140);
        cairo_move_to(cr, x, y);
        // The control points lie on opposite sides of the heading, which bends the lane into a
        // slight S. Lanes come after the gas, to darken it, and before the stars, which stay
        // bright.
        cairo_curve_to(cr, x + len * 0.3 * std::cos(a + 0.5), y + len * 0.3 * std::sin(a + 0.5),
                       x + len * 0.7 * std::cos(a - 0.4), y + len * 0.7 * std::sin(a - 0.4),
                       x + len * std::cos(a), y + len * std::sin(a));
        cairo_set_line_width(cr, rnd.range(3, 8));
        setColour(cr, Colour{deep.r, deep.g, deep.b, 0.55});
        cairo_stroke(cr);
    }
    // Stars gather in drifts around a few centres, with a thin scatter everywhere else.
    std::vector<std::pair<double, double>> centres;
    for (int k = 0; k < 9; ++k)
        centres.push_back({b.x0 + rnd.uniform() * w, b.y0 + rnd.uniform() * h});
    // One star per 12 square units: a 300 x 240 box gets 6000.
    const int count = int(w * h / 12);
    for (int k = 0; k < count; ++k) {
        double x, y;
        // Every third star is placed evenly over the box; the other two go to a randomly chosen
        // centre.
        if (k % 3 == 0) {
            x = b.x0 + rnd.uniform() * w;
            y = b.y0 + rnd.uniform() * h;
        } else {
            const auto& [cx, cy] = centres[std::size_t(rnd.below(int(centres.size())))];
            // The sum of two even draws less 1 lies between -1 and 1 and is most often near 0.
            // Stars thus crowd at the centre and thin out to 70 units sideways and 50 up or down.
            x = cx + (rnd.uniform() + rnd.uniform() - 1) * 70;
            y = cy + (rnd.uniform() + rnd.uniform() - 1) * 50;
        }
        // Multiplying two draws favours small values: radii run from 0.5 to 1.7 but average about
        // 0.8, so large stars are rare.
        const double r = 0.5 + 1.2 * rnd.uniform() * rnd.uniform();
        const Colour tint = mix(Colour{1, 1, 1}, mix(wispA, wispB, rnd.uniform()), 0.3);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        setColour(cr, Colour{tint.r, tint.g, tint.b, rnd.range(0.55, 1)});
        cairo_fill(cr);
    }
}

void roofTiles(cairo_t* cr, Random& rnd, const Box& b, double size, const Colour& base) {
    fillBox(cr, b, darker(base, 0.5));
    // Its parity shifts odd rows by half a tile, so the seams of neighbouring rows do not line up.
    int row = 0;
    for (double y = b.y0 - size * 0.5; y < b.y1 + size; y += size * 0.6, ++row)
        for (double x = b.x0 - (row % 2 ? size * 0.5 : 0); x < b.x1 + size; x += size) {
            const Colour c = jitter(rnd, base, 0.22);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + size, y);
            cairo_line_to(cr, x + size, y + size * 0.45);
            // Sweeps from the right side through the bottom to the left, giving the tile its
            // rounded lower end; closing the path then adds the left side.
            cairo_arc(cr, x + size / 2, y + size * 0.45, size / 2, 0, M_PI);
            cairo_close_path(cr);
            setColour(cr, c);
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_arc(cr, x + size / 2, y + size * 0.45, size / 2 - 0.6, 0.15 * M_PI, 0.85 * M_PI);
            cairo_set_line_width(cr, std::max(0.6, size * 0.12));
            setColour(cr, darker(c, 0.35));
            cairo_stroke(cr);
        }
}

}  // namespace assets

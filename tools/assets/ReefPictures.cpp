// "Reef": life under water, a different creature or scene in every picture, among corals
// grown from the picture's own seed.
#include "Random.h"
#include "SceneDetail.h"
#include "ServerPictures.h"

#include <cmath>

namespace assets {

namespace {

// The scenes are drawn for a square of this many design units. Several shapes use literal
// positions, such as the 300 in kelp, so changing this value alone would not resize them.
constexpr double kSide = 300;

// Replaces the current path with an ellipse and paints nothing. The unit circle is transformed as
// it is added, and the matrix is restored before the caller paints, so strokes keep an even width.
// rx and ry must not be zero, or the matrix cannot be inverted and cairo enters an error state.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Consumes the path. Cairo closes open sub-paths when filling, which the shark's fins and the
// seahorse's snout rely on.
void fill(cairo_t* cr, const Colour& c) {
    setColour(cr, c);
    cairo_fill(cr);
}

// Paints the backdrop, so it comes before everything else. Later parts continue the same random
// sequence, and an extra draw here would change the rest of the picture.
void water(cairo_t* cr, Random& rnd, const Colour& top, const Colour& deep) {
    // The surface seen from below, then the reef's far wall of rock fading into the blue.
    waveRows(cr, rnd, {0, 0, kSide, 46}, lighter(top, 0.5), top, hex(0xFFFFFF));
    coralWall(cr, rnd, {0, 44, kSide, kSide}, 26, top, deep);
    // Sun shafts from the surface.
    for (int k = 0; k < 6; ++k) {
        // A shaft with x = 100, w = 20 and lean = 50 spans 100 to 120 at the top and 150 to 200 at
        // the bottom, 30 units wider. Starting as far left as -40 lets leaning shafts enter across
        // the left edge.
        const double x = rnd.range(-40, 300), w = rnd.range(8, 26), lean = rnd.range(20, 90);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + w, 0);
        cairo_line_to(cr, x + w + lean + 30, kSide);
        cairo_line_to(cr, x + lean, kSide);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kSide);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.16);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void sand(cairo_t* cr, Random& rnd, double y) {
    cairo_move_to(cr, 0, y);
    for (int i = 1; i <= 10; ++i) cairo_line_to(cr, i * 30, y + rnd.range(-8, 8));
    cairo_line_to(cr, kSide, kSide);
    cairo_line_to(cr, 0, kSide);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Starting at y - 10 puts the stones' box above the highest possible edge, y - 8, so the clip
    // shapes the top. The saved state confines that clip to the sand.
    stones(cr, rnd, {0, y - 10, kSide, kSide}, 6, hex(0xD8C290), hex(0x9A7E50));
    cairo_restore(cr);
}

// Draws one segment, then forks at its end into two shorter ones turned to opposite sides. A depth
// of 4 gives 1 + 2 + 4 + 8 + 16 = 31 segments, thinning from 5.6 to 1.2 wide. depth must start at
// zero or more, because reaching exactly zero is what ends the recursion.
void branchCoral(cairo_t* cr, Random& rnd, double x, double y, double len, double angle, int depth,
                 const Colour& c) {
    const double x2 = x + len * std::cos(angle), y2 = y + len * std::sin(angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.2 + depth * 1.1);
    setColour(cr, c);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
    if (depth == 0) return;
    branchCoral(cr, rnd, x2, y2, len * rnd.range(0.65, 0.85), angle - rnd.range(0.2, 0.6),
                depth - 1, c);
    branchCoral(cr, rnd, x2, y2, len * rnd.range(0.65, 0.85), angle + rnd.range(0.2, 0.6),
                depth - 1, c);
}

void brainCoral(cairo_t* cr, Random& rnd, double x, double y, double r, const Colour& c) {
    cairo_new_path(cr);
    // y grows downwards, so angles from pi to 2 pi trace the upper half of the circle.
    cairo_arc(cr, x, y, r, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fill(cr, c);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, M_PI, 2 * M_PI);
    cairo_clip(cr);
    setColour(cr, darker(c, 0.3));
    cairo_set_line_width(cr, 1.1);
    // Makes four grooves, at 0.25, 0.45, 0.65 and 0.85 of the radius. Only x is jittered, so each
    // keeps its height.
    for (double k = 0.25; k < 1; k += 0.2) {
        cairo_move_to(cr, x - r * k, y);
        for (double a = M_PI; a <= 2 * M_PI + 0.01; a += 0.2)
            cairo_line_to(cr, x + r * k * std::cos(a) + rnd.range(-1.5, 1.5),
                          y + r * k * std::sin(a));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void fanCoral(cairo_t* cr, double x, double y, double r, const Colour& c) {
    cairo_set_line_width(cr, 0.9);
    setColour(cr, c);
    // Angles from -153 to -27 degrees open the fan upwards. Steps of 0.07 radians give 32 ribs,
    // gathered in one path for the single stroke after the loop.
    for (double a = -M_PI * 0.85; a <= -M_PI * 0.15; a += 0.07) {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + r * 0.4 * std::cos(a), y + r * 0.6 * std::sin(a),
                       x + r * std::cos(a), y + r * 0.8 * std::sin(a), x + r * std::cos(a),
                       y + r * std::sin(a));
    }
    cairo_stroke(cr);
    for (double k = 0.35; k < 1; k += 0.2) {
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r * k, -M_PI * 0.85, -M_PI * 0.15);
        cairo_stroke(cr);
    }
}

void tubes(cairo_t* cr, Random& rnd, double x, double y, const Colour& c) {
    for (int k = 0; k < 4; ++k) {
        // Tubes are 7 wide and 8 apart, so the jitter of up to 2 each way can make neighbours
        // overlap by as much as 3.
        const double h = rnd.range(18, 40), tx = x + k * 8 + rnd.range(-2, 2);
        roundedRect(cr, tx, y - h, 7, h + 4, 3);
        fill(cr, c);
        ellipse(cr, tx + 3.5, y - h, 3.5, 1.6);
        fill(cr, darker(c, 0.5));
    }
}

void reefBed(cairo_t* cr, Random& rnd, double floor) {
    const Colour corals[] = {hex(0xFF6F61), hex(0xFFB347), hex(0xC56CF0),
                             hex(0xF78FB3), hex(0x7BED9F), hex(0xFFD166)};
    // Walks from left to right with irregular gaps, planting about six to ten colonies.
    for (double x = rnd.range(-10, 10); x < kSide; x += rnd.range(34, 58)) {
        const Colour c = corals[rnd.below(6)];
        const double y = floor + rnd.range(2, 12);
        switch (rnd.below(4)) {
            case 0:
                branchCoral(cr, rnd, x, y, rnd.range(14, 22), -M_PI / 2 + rnd.range(-0.2, 0.2), 4,
                            c);
                break;
            case 1:
                brainCoral(cr, rnd, x, y, rnd.range(14, 24), c);
                break;
            case 2:
                fanCoral(cr, x, y, rnd.range(28, 44), c);
                break;
            default:
                tubes(cr, rnd, x, y, c);
        }
    }
}

// Drawn in local units with the nose at 11 and the tail at -17, so s = 1.7 makes a fish about 48
// long. left mirrors it through a negative x scale. A stripe with zero alpha leaves the body
// plain.
void fish(cairo_t* cr, double x, double y, double s, bool left, const Colour& body,
          const Colour& stripe) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, left ? -s : s, s);
    cairo_move_to(cr, -10, 0);
    cairo_line_to(cr, -17, -6);
    cairo_line_to(cr, -17, 6);
    cairo_close_path(cr);
    fill(cr, darker(body, 0.15));
    ellipse(cr, 0, 0, 11, 6);
    fill(cr, body);
    if (stripe.a > 0) {
        cairo_rectangle(cr, -3, -7, 2.5, 14);
        cairo_rectangle(cr, 4, -7, 2, 14);
        setColour(cr, stripe);
        cairo_save(cr);
        // The bars reach 7 up and down while the body reaches only 6, so they are clipped to the
        // body's ellipse. The clip is set before the bars are added because building an ellipse
        // discards the current path.
        ellipse(cr, 0, 0, 11, 6);
        cairo_clip(cr);
        cairo_rectangle(cr, -3, -7, 2.5, 14);
        cairo_rectangle(cr, 4, -7, 2, 14);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
    }
    ellipse(cr, 6.5, -1.5, 1.3, 1.3);
    fill(cr, hex(0x111111));
    cairo_restore(cr);
}

void bubbles(cairo_t* cr, Random& rnd, double x, double y, int n) {
    cairo_set_line_width(cr, 0.8);
    for (int k = 0; k < n; ++k) {
        const double r = rnd.range(1, 3.5);
        cairo_new_path(cr);
        cairo_arc(cr, x + rnd.range(-6, 6), y - k * 14 - rnd.range(0, 6), r, 0, 2 * M_PI);
        setColour(cr, Colour{1, 1, 1, 0.55});
        cairo_stroke(cr);
    }
}

void turtle(cairo_t* cr) {
    const Colour skin = hex(0x7A9A4A), shell = hex(0x5C4325);
    ellipse(cr, 104, 118, 22, 8, -0.6);
    ellipse(cr, 196, 118, 22, 8, 0.6);
    ellipse(cr, 118, 172, 14, 6, 0.5);
    ellipse(cr, 182, 172, 14, 6, -0.5);
    fill(cr, skin);
    ellipse(cr, 150, 96, 12, 14);
    fill(cr, skin);
    ellipse(cr, 150, 140, 38, 44);
    fill(cr, shell);
    setColour(cr, hex(0xA67C45));
    cairo_set_line_width(cr, 2);
    // Six ridges lie 60 degrees apart: at k = 0 the line runs from (164, 140) to (184, 140),
    // inside the shell's radii of 38 and 44. The inner ends lie on the 14 by 16 ellipse stroked
    // next.
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3;
        cairo_move_to(cr, 150 + 14 * std::cos(a), 140 + 16 * std::sin(a));
        cairo_line_to(cr, 150 + 34 * std::cos(a), 140 + 40 * std::sin(a));
    }
    cairo_stroke(cr);
    ellipse(cr, 150, 140, 14, 16);
    cairo_stroke(cr);
}

void anemone(cairo_t* cr, Random& rnd) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 40; ++k) {
        // Dividing by 39 makes the 40 tentacles span exactly -pi to 0, both ends included.
        const double a = -M_PI + k * M_PI / 39, len = rnd.range(30, 48);
        cairo_set_line_width(cr, 4);
        setColour(cr, mix(hex(0xD6A2E8), hex(0x9B59B6), rnd.uniform()));
        cairo_move_to(cr, 150, 240);
        cairo_curve_to(cr, 150 + len * 0.5 * std::cos(a), 240 + len * 0.3 * std::sin(a),
                       150 + len * std::cos(a) + rnd.range(-6, 6), 226 + len * std::sin(a),
                       150 + len * 1.2 * std::cos(a), 230 + len * std::sin(a));
        cairo_stroke(cr);
    }
    fish(cr, 120, 168, 1.7, false, hex(0xFF7F11), hex(0xFFFFFF));
    fish(cr, 188, 148, 1.4, true, hex(0xFF7F11), hex(0xFFFFFF));
}

void jellyfish(cairo_t* cr, Random& rnd) {
    for (int k = 0; k < 4; ++k) {
        const double x = 60 + k * 60 + rnd.range(-10, 10), y = rnd.range(60, 150);
        const double r = rnd.range(16, 28);
        const Colour c{1, rnd.range(0.6, 0.85), rnd.range(0.8, 1), 0.7};
        cairo_set_line_width(cr, 1.2);
        setColour(cr, Colour{c.r, c.g, c.b, 0.5});
        // Seven tentacles a quarter radius apart hang three radii below the bell. The control
        // points at +8 and -8 give each an S bend.
        for (int t = -3; t <= 3; ++t) {
            cairo_move_to(cr, x + t * r / 4, y);
            cairo_curve_to(cr, x + t * r / 4 + 8, y + r, x + t * r / 4 - 8, y + 2 * r,
                           x + t * r / 4 + 4, y + 3 * r);
        }
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill(cr, c);
        ellipse(cr, x - r * 0.35, y - r * 0.5, r * 0.25, r * 0.15);
        fill(cr, Colour{1, 1, 1, 0.5});
    }
}

void school(cairo_t* cr, Random& rnd) {
    for (int k = 0; k < 46; ++k) {
        const double t = rnd.uniform();
        // t places a fish both along the school and on its sine curve. Before the scatter, t =
        // 0.31 gives x near 111 and y near 130, and t = 0.94 gives x near 256 and y near 50.
        const double x = 40 + t * 230 + rnd.range(-14, 14);
        const double y = 90 + std::sin(t * 5) * 40 + rnd.range(-18, 18);
        fish(cr, x, y, 0.7, false, hex(0xFFE08A), hex(0x2A3A5A));
    }
}

void manta(cairo_t* cr) {
    // The outline mirrors about x = 150, with wing tips at 280 and 20. Each x on the left is 300
    // minus its partner on the right, in reverse order, so a change to one side needs the matching
    // change on the other.
    cairo_move_to(cr, 150, 70);
    cairo_curve_to(cr, 190, 80, 240, 100, 280, 120);
    cairo_curve_to(cr, 230, 130, 190, 150, 160, 190);
    cairo_line_to(cr, 140, 190);
    cairo_curve_to(cr, 110, 150, 70, 130, 20, 120);
    cairo_curve_to(cr, 60, 100, 110, 80, 150, 70);
    cairo_close_path(cr);
    fill(cr, hex(0x1E2A38));
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 150, 190);
    cairo_curve_to(cr, 152, 220, 160, 240, 170, 262);
    setColour(cr, hex(0x1E2A38));
    cairo_stroke(cr);
    ellipse(cr, 150, 130, 18, 30);
    fill(cr, Colour{1, 1, 1, 0.12});
}

void seahorse(cairo_t* cr) {
    const Colour c = hex(0xF4A300);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 16);
    setColour(cr, c);
    cairo_move_to(cr, 150, 90);
    cairo_curve_to(cr, 172, 120, 170, 160, 152, 186);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, 152, 186);
    cairo_curve_to(cr, 136, 210, 170, 226, 172, 206);
    cairo_curve_to(cr, 172, 196, 160, 198, 162, 206);
    cairo_stroke(cr);
    ellipse(cr, 146, 82, 14, 11, 0.3);
    fill(cr, c);
    cairo_move_to(cr, 136, 80);
    cairo_line_to(cr, 110, 90);
    cairo_line_to(cr, 134, 90);
    fill(cr, c);
    ellipse(cr, 146, 80, 2.2, 2.2);
    fill(cr, hex(0x222222));
    cairo_set_line_width(cr, 1.2);
    setColour(cr, darker(c, 0.3));
    for (int k = 0; k < 8; ++k) {
        cairo_move_to(cr, 142 + k * 0.8, 100 + k * 10);
        cairo_line_to(cr, 170 - k * 1.5, 100 + k * 10);
    }
    cairo_stroke(cr);
}

void shipwreck(cairo_t* cr, Random& rnd) {
    cairo_save(cr);
    // The wreck is drawn around a local origin and turned by -0.18 radians, about 10 degrees,
    // which lifts its right end because y points down. Everything up to the final restore shares
    // this tilt.
    cairo_translate(cr, 150, 214);
    cairo_rotate(cr, -0.18);
    cairo_move_to(cr, -110, -30);
    cairo_line_to(cr, 100, -40);
    cairo_line_to(cr, 80, 20);
    cairo_line_to(cr, -90, 24);
    cairo_close_path(cr);
    // This inner save limits the hull clip to the planks. The mast would otherwise be cut away
    // where it rises above the hull.
    cairo_save(cr);
    cairo_clip(cr);
    // Planks of the hull, each weathered to its own shade.
    bricks(cr, rnd, {-115, -45, 105, 30}, 34, 6, hex(0x6A4E38), hex(0x2E2118));
    cairo_restore(cr);
    setColour(cr, hex(0x2E2118));
    cairo_set_line_width(cr, 2);
    for (int k = -80; k < 90; k += 16) {
        cairo_move_to(cr, k, -36);
        cairo_line_to(cr, k * 0.9, 22);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, -20, -140, 6, 106);
    cairo_rectangle(cr, -56, -110, 78, 4);
    fill(cr, hex(0x3B2B20));
    for (int k = 0; k < 3; ++k) {
        ellipse(cr, -60 + k * 40, -10, 5, 5);
        fill(cr, hex(0x14100C));
    }
    cairo_restore(cr);
}

void octopus(cairo_t* cr) {
    const Colour c = hex(0xD35454);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, c);
    for (int k = 0; k < 8; ++k) {
        // a runs from 0.1 pi to 0.9 pi, so side goes from 0.95 to -0.95 and the arms spread from
        // right to left. The tips vary by 20 * sin(k), which gives uneven heights without a random
        // draw.
        const double a = M_PI * (0.1 + 0.8 * k / 7.0), side = std::cos(a);
        cairo_set_line_width(cr, 8);
        cairo_move_to(cr, 150, 150);
        cairo_curve_to(cr, 150 + side * 40, 190, 150 + side * 90, 170, 150 + side * 110,
                       200 + 20 * std::sin(k));
        cairo_stroke(cr);
    }
    ellipse(cr, 150, 118, 34, 42);
    fill(cr, c);
    ellipse(cr, 136, 132, 5, 6);
    ellipse(cr, 164, 132, 5, 6);
    fill(cr, hex(0xFFFFFF));
    ellipse(cr, 137, 134, 2.5, 3);
    ellipse(cr, 163, 134, 2.5, 3);
    fill(cr, hex(0x111111));
}

void starfish(cairo_t* cr, double x, double y, double r, double turn, const Colour& c) {
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart alternate between r and 0.42 r, which gives five arms. With
        // r = 22 the inner points lie at 9.24.
        const double a = turn + i * M_PI / 5, rr = (i % 2) ? r * 0.42 : r;
        if (i == 0)
            cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        else
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    }
    cairo_close_path(cr);
    fill(cr, c);
}

void seaFloor(cairo_t* cr, Random& rnd) {
    starfish(cr, 90, 250, 22, 0.3, hex(0xFF7043));
    starfish(cr, 210, 268, 16, 1.1, hex(0xAB47BC));
    for (int k = 0; k < 5; ++k) {
        const double x = rnd.range(30, 270), y = rnd.range(236, 290);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 8, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill(cr, hex(0xFBE9E7));
        setColour(cr, hex(0xD7A89A));
        cairo_set_line_width(cr, 0.8);
        for (int r = -3; r <= 3; ++r) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + r * 2.4, y - 7.5);
        }
        cairo_stroke(cr);
    }
}

void shark(cairo_t* cr) {
    const Colour c = hex(0x5D7285);
    cairo_move_to(cr, 40, 110);
    cairo_curve_to(cr, 90, 86, 190, 84, 250, 106);
    cairo_curve_to(cr, 210, 126, 120, 132, 40, 110);
    fill(cr, c);
    cairo_move_to(cr, 130, 92);
    cairo_line_to(cr, 150, 58);
    cairo_line_to(cr, 162, 90);
    fill(cr, c);
    cairo_move_to(cr, 48, 110);
    cairo_line_to(cr, 20, 84);
    cairo_line_to(cr, 30, 110);
    cairo_line_to(cr, 18, 134);
    fill(cr, c);
    cairo_move_to(cr, 150, 120);
    cairo_line_to(cr, 128, 146);
    cairo_line_to(cr, 172, 122);
    fill(cr, c);
    ellipse(cr, 226, 102, 2, 2);
    fill(cr, hex(0x111111));
}

void kelp(cairo_t* cr, Random& rnd) {
    for (int k = 0; k < 9; ++k) {
        const double x = 15 + k * 34 + rnd.range(-8, 8);
        const Colour c = mix(hex(0x3E7D2A), hex(0x8BAE3A), rnd.uniform());
        cairo_set_line_width(cr, 5);
        setColour(cr, c);
        cairo_move_to(cr, x, 300);
        // The phase k puts neighbouring stalks out of step.
        for (double y = 300; y > 20; y -= 20) cairo_line_to(cr, x + 8 * std::sin(y / 30 + k), y);
        cairo_stroke(cr);
        for (double y = 280; y > 40; y -= 26) {
            // The same sine as the stalk keeps the leaves attached: each centre is 7 to the right
            // and the half-length is 9. Changing one formula means changing the other.
            ellipse(cr, x + 8 * std::sin(y / 30 + k) + 7, y, 9, 3.5, -0.5);
            fill(cr, c);
        }
    }
    fish(cr, 120, 120, 1.0, false, hex(0xFFD54F), Colour{0, 0, 0, 0});
    fish(cr, 200, 170, 0.9, true, hex(0xFFD54F), Colour{0, 0, 0, 0});
}

void angelfish(cairo_t* cr) {
    for (int k = 0; k < 2; ++k) {
        // k = 0 gives the larger fish at (120, 120) and k = 1 the smaller one at (190, 160), which
        // is painted second and so lies in front.
        const double x = 120 + k * 70, y = 120 + k * 40, s = k ? 0.8 : 1.1;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, s, s);
        cairo_move_to(cr, 30, 0);
        cairo_line_to(cr, -10, -44);
        cairo_line_to(cr, -24, 0);
        cairo_line_to(cr, -10, 44);
        cairo_close_path(cr);
        fill(cr, hex(0x1565C0));
        ellipse(cr, 0, 0, 28, 20);
        fill(cr, hex(0xFFEB3B));
        setColour(cr, hex(0x1565C0));
        cairo_set_line_width(cr, 4);
        for (int s2 = -1; s2 <= 1; ++s2) {
            cairo_move_to(cr, s2 * 10, -18);
            cairo_line_to(cr, s2 * 10 + 2, 18);
        }
        cairo_stroke(cr);
        ellipse(cr, 18, -4, 2.5, 2.5);
        fill(cr, hex(0x111111));
        cairo_restore(cr);
    }
}

}  // namespace

// number counts from 1, and a lower value would index the colour tables with a negative number.
// The seed depends on number alone, so each scale draws the same scene. The painters that need
// random values take them from one generator, so the order of calls decides how the picture looks.
Pixels reefPicture(int number, int scale) {
    const int index = number - 1;
    Random rnd(0x4EEF0000u + std::uint64_t(number) * 15485863u);
    Canvas canvas{int(kSide), int(kSide), scale};
    cairo_t* cr = canvas.cr();
    const Colour tops[4] = {hex(0x4FC3F7), hex(0x26C6DA), hex(0x64B5F6), hex(0x4DD0E1)};
    const Colour deeps[4] = {hex(0x01579B), hex(0x004D40), hex(0x0D47A1), hex(0x006064)};
    // Halving the index makes the two tables advance at different speeds: index 5 pairs tops[1]
    // with deeps[2], and the pairs repeat after eight pictures.
    water(cr, rnd, tops[index % 4], deeps[(index / 2) % 4]);
    const double floor = rnd.range(222, 246);
    if (index != 10) {
        sand(cr, rnd, floor);
        reefBed(cr, rnd, floor);
    }
    // The subject is painted after the reef bed and so stands in front of it. Subjects repeat
    // every twelve numbers: 13 is a turtle again, with another seed and another deep colour.
    switch (index % 12) {
        case 0:
            turtle(cr);
            break;
        case 1:
            anemone(cr, rnd);
            break;
        case 2:
            jellyfish(cr, rnd);
            break;
        case 3:
            school(cr, rnd);
            break;
        case 4:
            manta(cr);
            break;
        case 5:
            seahorse(cr);
            break;
        case 6:
            shipwreck(cr, rnd);
            break;
        case 7:
            octopus(cr);
            break;
        case 8:
            seaFloor(cr, rnd);
            break;
        case 9:
            shark(cr);
            break;
        case 10:
            kelp(cr, rnd);
            break;
        default:
            angelfish(cr);
    }
    for (int k = 0; k < 3; ++k) bubbles(cr, rnd, rnd.range(20, 280), rnd.range(160, 260), 5);
    return canvas.rgb();
}

}  // namespace assets

/*
 * Paints the four 320 x 480 screen pictures with cairo and writes each at scales 1 and 2, three as
 * JPEG and the splash as PNG. writeBackgrounds asks background for each picture by name;
 * background opens a canvas, runs the matching draw function and returns its RGB pixels. The draw
 * functions paint from back to front in design units and know nothing of the scale, which is given
 * to the canvas alone.
 */
#include "Random.h"
#include "Resources.h"
#include "Tabs.h"

#include <cmath>

namespace assets {

namespace {

// Design units. Fixed positions below, such as the centre at 160, 240, assume this size.
constexpr int kWidth = 320;
constexpr int kHeight = 480;

// Outlines of an interlocking grid of pieces, as a faint texture.
void jigsawGrid(cairo_t* cr, double cell, int cols, int rows, const Colour& line, double width) {
    // The outlines are stroked together after the loops, so an edge shared by two pieces does not
    // come out brighter in a translucent colour.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Neighbours agree because the sign comes from the shared edge's position.
            const int top = ((c + r) % 2) ? 1 : -1;
            const int left = ((c * 3 + r) % 2) ? 1 : -1;
            // The negated value of the right neighbour's left side. Piece (0,0) gets right = -1,
            // while piece (1,0) computes left = 1; bottom and top pair up the same way.
            const int right = -(((c + 1) * 3 + r) % 2 ? 1 : -1);
            const int bottom = -((c + r + 1) % 2 ? 1 : -1);
            const int sides[4] = {top, right, bottom, left};
            piecePath(cr, c * cell, r * cell, cell, sides);
        }
    setColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// x, y is the centre of the left puff and s scales the whole shape. The parts are filled as one
// path, so their overlaps are no more opaque than the rest. Each new sub-path stops cairo_arc from
// joining its start to the previous part with a line.
void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 14 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 16 * s, y - 8 * s, 17 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 34 * s, y, 13 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    roundedRect(cr, x - 8 * s, y - 4 * s, 52 * s, 18 * s, 9 * s);
    cairo_fill(cr);
}

// Fills from a wavy crest down to the bottom edge. base is the mean height of the crest, and phase
// shifts both waves, so hills with different phases do not run parallel.
void hill(cairo_t* cr, double base, double amp, double phase, const Colour& top,
          const Colour& bottom) {
    cairo_move_to(cr, 0, kHeight);
    // The step must divide kWidth for the last crest point to land on the right edge.
    for (int x = 0; x <= kWidth; x += 4)
        cairo_line_to(
            cr, x,
            base - amp * std::sin(x / 70.0 + phase) - amp * 0.4 * std::sin(x / 23.0 + phase * 2));
    cairo_line_to(cr, kWidth, kHeight);
    cairo_close_path(cr);
    // Both sines at their peak lift the crest by 1.4 * amp, so the gradient starts at the highest
    // possible point: 400 - 19.6 = 380.4 for the first hill.
    fillVertical(cr, base - amp * 1.4, kHeight, top, bottom);
}

void drawMain(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    fillVertical(cr, 0, kHeight, hex(0x5DB8F5), hex(0xD9F3FF));
    glow(cr, 250, 70, 150, Colour{1, 0.95, 0.7, 0.7});
    cloud(cr, 30, 70, 1.0, 0.85);
    cloud(cr, 200, 205, 0.8, 0.7);
    cloud(cr, 110, 250, 0.6, 0.55);
    // A fixed seed. Adding, removing or reordering draws from rnd changes the pieces that come
    // after.
    Random rnd(0x7E55A1);
    const Colour colours[5] = {hex(0xE2463F), hex(0xF39A1E), hex(0x3DB54A), hex(0x2F8FE0),
                               hex(0x8E5BD6)};
    for (int i = 0; i < 9; ++i) {
        const double x = rnd.range(10, 310), y = rnd.range(20, 300), s = rnd.range(14, 30);
        const int sides[4] = {rnd.below(3) - 1, rnd.below(3) - 1, rnd.below(3) - 1,
                              rnd.below(3) - 1};
        cairo_save(cr);
        // With the origin moved to x, y and the path starting at -s / 2, the rotation turns the
        // piece about its own centre.
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rnd.range(-0.6, 0.6));
        piecePath(cr, -s / 2, -s / 2, s, sides);
        Colour c = colours[i % 5];
        c.a = 0.28;
        setColour(cr, c);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Far to near: each hill lies lower and darker and covers the foot of the one before.
    hill(cr, 400, 14, 0.5, hex(0x9AD77A), hex(0x5DAE4B));
    hill(cr, 440, 12, 2.0, hex(0x6CC05A), hex(0x3E8E3A));
    hill(cr, 468, 8, 4.0, hex(0x4FA548), hex(0x2F7330));
}

void drawChoose(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    fillVertical(cr, 0, kHeight, hex(0xFFD9A8), hex(0xC9B6F2));
    glow(cr, 60, 90, 220, Colour{1, 1, 1, 0.45});
    glow(cr, 280, 420, 200, Colour{0.55, 0.75, 1, 0.35});
    cairo_save(cr);
    // The outermost pieces have no flat sides, so the grid is made larger than the screen and
    // shifted. It spans -12 to 366 across and -8 to 532 down, which puts its border out of sight.
    cairo_translate(cr, -12, -8);
    jigsawGrid(cr, 54, 7, 10, Colour{1, 1, 1, 0.28}, 1.2);
    cairo_restore(cr);
}

void drawPlay(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    setColour(cr, hex(0x17324A));
    cairo_fill(cr);
    glow(cr, 160, 240, 330, hex(0x2F6E8C, 0.95));
    // Fine woven texture of the table cloth.
    cairo_set_line_width(cr, 0.5);
    // Each step adds one falling and one rising diagonal. Starting at -kHeight is what covers the
    // left side: the first falling line runs from (-480, 0) to the bottom left corner (0, 480).
    for (int i = -kHeight; i < kWidth; i += 6) {
        cairo_move_to(cr, i, 0);
        cairo_line_to(cr, i + kHeight, kHeight);
        cairo_move_to(cr, i + kHeight, 0);
        cairo_line_to(cr, i, kHeight);
    }
    setColour(cr, Colour{1, 1, 1, 0.05});
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    // Darkens the edges: clear within 200 of the centre, then rising to 0.45 at 380. The corners
    // are about 288 away, so they reach roughly 0.22.
    cairo_pattern_t* p = cairo_pattern_create_radial(160, 240, 200, 160, 240, 380);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawSplash(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    fillVertical(cr, 0, kHeight, hex(0x1D3557), hex(0x457B9D));
    glow(cr, 160, 210, 200, Colour{1, 1, 1, 0.25});
    const Colour colours[4] = {hex(0xE2463F), hex(0xF39A1E), hex(0x3DB54A), hex(0x2F8FE0)};
    // In the order top, right, bottom, left. Outer sides are 0 and touching sides have opposite
    // signs: piece 0 has right 1, piece 1 has left -1.
    const int sides[4][4] = {{0, 1, -1, 0}, {0, 0, 1, -1}, {1, -1, 0, 0}, {-1, 0, 0, 1}};
    const double s = 52;
    // Three pieces in place and the fourth lifted off, casting a shadow.
    for (int k : {0, 2, 3, 1}) {
        // Piece 1 comes last in the loop, so that its shadow and body lie over the other three.
        const bool lifted = k == 1;
        // The four squares meet at (160, 200); k % 2 is the column and k / 2 the row. The lifted
        // piece starts at x = 108 + 52 + 12 = 172, y = 148 - 14 = 134.
        const double x = 160 - s + (k % 2) * s + (lifted ? 12 : 0);
        const double y = 200 - s + (k / 2) * s - (lifted ? 14 : 0);
        if (lifted) {
            piecePath(cr, x - 5, y + 9, s, sides[k]);
            setColour(cr, Colour{0, 0, 0, 0.3});
            cairo_fill(cr);
        }
        piecePath(cr, x, y, s, sides[k]);
        fillVertical(cr, y - 15, y + s + 15, lighter(colours[k], 0.3), colours[k]);
        piecePath(cr, x, y, s, sides[k]);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    TextStyle name;
    name.size = 44;
    name.fill = Colour{1, 1, 1, 1};
    name.shadow = Colour{0, 0, 0, 0.4};
    name.shadowOffset = 2;
    drawText(cr, "Tessarion", 160, 320, name);
    // A copy, so the shadow and its offset carry over from the title.
    TextStyle by = name;
    by.size = 14;
    by.weight = Weight::kRegular;
    by.fill = hex(0xFFE08A);
    drawText(cr, "a Brumo puzzle game", 160, 352, by);
}

}  // namespace

// A name other than the three tested gives the splash picture, with no error for a misspelt one.
Pixels background(const std::string& name, int scale) {
    Canvas canvas(kWidth, kHeight, scale);
    cairo_t* cr = canvas.cr();
    if (name == "main")
        drawMain(cr);
    else if (name == "choose")
        drawChoose(cr);
    else if (name == "play")
        drawPlay(cr);
    else
        drawSplash(cr);
    return canvas.rgb();
}

void writeBackgrounds(Output& out) {
    for (int scale = 1; scale <= 2; ++scale) {
        out.write(scale, "main_background.jpg", encodeJpeg(background("main", scale)));
        out.write(scale, "choose_background.jpg", encodeJpeg(background("choose", scale)));
        out.write(scale, "play_background.jpg", encodeJpeg(background("play", scale)));
        out.write(scale, "Default.png", encodePng(background("splash", scale)));
    }
}

}  // namespace assets

/*
 * Draws the game's dialogs, bars, labels, badges and icons as cairo vector art and registers each
 * one as a named frame. addPanelFrames is the way in: it appends name, width, height and a drawing
 * function to the caller's list and draws nothing itself. A drawing function later receives a
 * context and a size and paints from the origin. Small helpers for boxes, text styles, pills,
 * tracks and knobs are shared between frames, with lambdas supplying their extra arguments. Many
 * drawing functions leave line width, caps or source changed in the context, so each sets what it
 * depends on.
 */
#include "Atlas.h"
#include "Tabs.h"

#include <cmath>

namespace assets {

namespace {

const Colour kInk = hex(0x2B3A55);
const Colour kPanel = hex(0xFFF8EC);
// Used by the dialogs; the clock, the pressed knob and others repeat the same value as a literal
// and would not follow a change here.
const Colour kAccent = hex(0xF39A1E);

// A dialog or card: soft shadow, warm paper fill, coloured rim.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, const Colour& fill,
           const Colour& rim, double rimWidth) {
    // The shadow reaches the bottom edge while the body stops 3 units above it, so that strip of
    // shadow shows beneath the box.
    roundedRect(cr, x + 1, y + 3, w - 2, h - 3, r);
    setColour(cr, Colour{0, 0, 0, 0.28});
    cairo_fill(cr);
    // Insetting the path by half the rim keeps the whole stroke within the box. For w = 260 and a
    // rim of 4 the path runs from 2 to 258 and the stroke covers 0 to 260.
    roundedRect(cr, x + rimWidth / 2, y + rimWidth / 2, w - rimWidth, h - 3 - rimWidth, r);
    fillVertical(cr, y, y + h, lighter(fill, 0.4), fill);
    roundedRect(cr, x + rimWidth / 2, y + rimWidth / 2, w - rimWidth, h - 3 - rimWidth, r);
    setColour(cr, rim);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
}

TextStyle ink(double size, Weight weight = Weight::kBold) {
    TextStyle t;
    t.size = size;
    t.weight = weight;
    t.fill = kInk;
    return t;
}

// Light text for coloured or busy backgrounds. The shadow offset of 2 suits large lettering;
// callers with small text lower it to 1 on the returned style.
TextStyle bright(double size, const Colour& outline, double outlineWidth) {
    TextStyle t;
    t.size = size;
    t.fill = Colour{1, 1, 1, 1};
    t.outline = outline;
    t.outlineWidth = outlineWidth;
    t.shadow = Colour{0, 0, 0, 0.35};
    t.shadowOffset = 2;
    return t;
}

void checkBox(cairo_t* cr, double cx, double cy, double size) {
    roundedRect(cr, cx - size / 2, cy - size / 2, size, size, 4);
    setColour(cr, Colour{1, 1, 1, 1});
    // Keeps the path, so that the grey outline follows the same rounded square.
    cairo_fill_preserve(cr);
    setColour(cr, hex(0x8A7A66));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// One path is stroked twice, wide in white and then narrower in green, which leaves a pale border
// round the tick. At 24 units the strokes are 7.2 and 4.08 wide, so 1.56 of white shows on each
// side, and the round ends still fit in the frame.
void checkMark(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.18, h * 0.52);
    cairo_line_to(cr, w * 0.42, h * 0.76);
    cairo_line_to(cr, w * 0.84, h * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, Colour{1, 1, 1, 0.9});
    cairo_set_line_width(cr, w * 0.3);
    cairo_stroke_preserve(cr);
    setColour(cr, hex(0x2EA043));
    cairo_set_line_width(cr, w * 0.17);
    cairo_stroke(cr);
}

void title(cairo_t* cr, double w, double h) {
    // A row of four jigsaw pieces above the name, in the game's four colours.
    const Colour colours[4] = {hex(0xE2463F), hex(0xF39A1E), hex(0x3DB54A), hex(0x2F8FE0)};
    const double ps = 30;
    // Centres the four pieces: with w = 288 the row starts at 84 and ends at 204.
    const double x0 = w / 2 - 2 * ps;
    for (int k = 0; k < 4; ++k) {
        // Interlocked: each piece's right tab fills its neighbour's left indent.
        const int sides[4] = {0, k < 3 ? 1 : 0, 0, k > 0 ? -1 : 0};
        const double x = x0 + k * ps, y = 6;
        cairo_save(cr);
        // The shadow is the same piece moved down by 2. The shift is undone before the piece
        // itself is drawn over it.
        cairo_translate(cr, 0, 2);
        piecePath(cr, x, y, ps, sides);
        setColour(cr, Colour{0, 0, 0, 0.25});
        cairo_fill(cr);
        cairo_restore(cr);
        piecePath(cr, x, y, ps, sides);
        fillVertical(cr, y, y + ps, lighter(colours[k], 0.3), colours[k]);
        piecePath(cr, x, y, ps, sides);
        setColour(cr, Colour{1, 1, 1, 0.9});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    TextStyle name = bright(50, hex(0x1D3557), 3.5);
    drawText(cr, "Tessarion", w / 2, 68, name);
    TextStyle sub = bright(16, hex(0x1D3557), 2);
    sub.fill = hex(0xFFE08A);
    drawText(cr, "picture puzzles", w / 2, h - 14, sub);
}

void optionDialog(cairo_t* cr, double w, double h) {
    panel(cr, 0, 0, w, h, 16, kPanel, kAccent, 4);
    drawText(cr, "Options", w / 2, 20, ink(19));
    cairo_move_to(cr, 24, 33);
    cairo_line_to(cr, w - 24, 33);
    setColour(cr, Colour{kAccent.r, kAccent.g, kAccent.b, 0.5});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Rows at 150 and 105 units above the bottom edge, where the scene puts the marks.
    const double rows[2] = {h - 150, h - 105};
    const char* names[2] = {"Music", "Sound"};
    // With h = 200 the rows lie at y = 50 and 95, and each box shares the height of its label. The
    // boxes are drawn empty; the tick is a frame of its own, option_choose.png.
    for (int i = 0; i < 2; ++i) {
        drawTextLeft(cr, names[i], 34, rows[i], ink(17));
        checkBox(cr, 242, rows[i], 22);
    }
}

void reviewDialog(cairo_t* cr, double w, double h) {
    panel(cr, 0, 0, w, h, 16, kPanel, kAccent, 4);
    drawText(cr, "Enjoying Tessarion?", w / 2, 28, ink(19));
    const TextStyle body = ink(13.5, Weight::kRegular);
    drawText(cr, "If the puzzles make you smile,", w / 2, 62, body);
    drawText(cr, "please take a moment to rate", w / 2, 81, body);
    drawText(cr, "the game. Thank you!", w / 2, 100, body);
}

void statsBar(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, Colour{0.08, 0.12, 0.2, 0.78}, Colour{0.05, 0.08, 0.14, 0.62});
    // A faint light line along the lower edge sets the translucent bar off from what lies beneath
    // it.
    cairo_rectangle(cr, 0, h - 1.5, w, 1.5);
    setColour(cr, Colour{1, 1, 1, 0.25});
    cairo_fill(cr);
}

void clockIcon(cairo_t* cr, double w, double h) {
    // Leaves 2 units around the circle for its outline: at w = 22 the radius is 9 and the 2.2 wide
    // stroke reaches 10.1 of the available 11.
    const double cx = w / 2, cy = h / 2, r = w / 2 - 2;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, Colour{1, 1, 1, 1});
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xF39A1E));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy);
    // One hand points straight up and the shorter one to the right and slightly down; both start
    // at the centre, so the round caps meet there.
    cairo_line_to(cr, cx, cy - r * 0.62);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.2);
    cairo_stroke(cr);
}

void boardFrame(cairo_t* cr, double w, double h) {
    // A gilded frame whose 300 x 300 opening is left fully transparent.
    const double t = (w - 300) / 2;
    // Under the even-odd rule a point inside both shapes counts as outside, so the inner rectangle
    // becomes a hole whichever way the two paths run.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(cr, 0, 0, w, h, 6);
    cairo_rectangle(cr, t, t, 300, 300);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 0.98, 0.85, 0.50);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.80, 0.56, 0.20);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.99, 0.88, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.62, 0.40, 0.12);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Back to cairo's default rule, so that the setting does not carry over to later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, 1);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
    setColour(cr, hex(0x6B4413));
    cairo_stroke(cr);
    // The line is 1 wide and centred half a unit outside the opening, so for t = 8 it covers 7 to
    // 8 on the left and 308 to 309 on the right. Placed on the opening's edge, it would spill into
    // the transparent area.
    cairo_rectangle(cr, t - 0.5, t - 0.5, 301, 301);
    setColour(cr, hex(0x5A3A10, 0.9));
    cairo_stroke(cr);
    // Runs through the middle of the border, at 4 and 312 in a frame of 316, as a soft highlight.
    cairo_rectangle(cr, t / 2, t / 2, w - t, h - t);
    setColour(cr, Colour{1, 1, 1, 0.35});
    cairo_stroke(cr);
}

// Adds a closed star to the path and leaves painting to the caller. The corners alternate between
// r1 at even steps and r0 at odd ones, starting straight up; 14 points make 28 corners, each pi /
// 14 further round. The points value must be above 0, as it divides the angle.
void starburst(cairo_t* cr, double cx, double cy, double r0, double r1, int points) {
    for (int i = 0; i < points * 2; ++i) {
        const double a = M_PI * i / points - M_PI / 2;
        const double r = (i % 2) ? r0 : r1;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void newRecord(cairo_t* cr, double w, double h) {
    // A radius of half the height gives fully round ends. The path lies 3 units in from the sides,
    // so the 3 wide rim still leaves 1.5 clear there.
    roundedRect(cr, 3, 4, w - 6, h - 8, (h - 8) / 2);
    fillVertical(cr, 4, h - 4, hex(0xFF6B6B), hex(0xC81D25));
    roundedRect(cr, 3, 4, w - 6, h - 8, (h - 8) / 2);
    setColour(cr, hex(0xFFD166));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawText(cr, "New Record!", w / 2, h / 2, bright(16, hex(0x7A0C12), 1.5));
}

void greatJob(cairo_t* cr, double w, double h) {
    starburst(cr, w / 2, h / 2, h * 0.42, h * 0.55, 14);
    cairo_save(cr);
    // Moving to the centre, scaling and moving back stretches the second star sideways without
    // shifting it. For 200 x 56 the factor is about 3.39, so its outer radius of 28 becomes 95 on
    // each side.
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / h * 0.95, 1);
    cairo_translate(cr, -w / 2, -h / 2);
    starburst(cr, w / 2, h / 2, h * 0.40, h * 0.5, 18);
    cairo_restore(cr);
    // Both stars are filled as one path. Cairo converts points when they are added, so the restore
    // above does not undo the stretch, and a single fill keeps the translucent colour even where
    // the stars overlap.
    fillVertical(cr, 0, h, Colour{1, 0.86, 0.35, 0.95}, Colour{1, 0.6, 0.1, 0.95});
    drawText(cr, "Great Job!", w / 2, h / 2, bright(30, hex(0xB23A10), 3));
}

void pill(cairo_t* cr, double w, double h, const Colour& fill, const std::string& text,
          double size) {
    // The half-unit inset leaves room for smooth edges inside the frame.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    setColour(cr, fill);
    cairo_fill(cr);
    TextStyle t;
    t.size = size;
    t.fill = Colour{1, 1, 1, 1};
    drawText(cr, text, w / 2, h / 2, t);
}

// Left-aligned: the scene anchors these at their left edge.
void caption(cairo_t* cr, double h, const std::string& text) {
    TextStyle t = bright(15, hex(0x1D3557), 2);
    t.shadowOffset = 1;
    drawTextLeft(cr, text, 2, h / 2, t);
}

// The empty and filled versions have the same outer shape, so the two frames of a bar coincide
// when placed at the same spot.
void track(cairo_t* cr, double w, double h, bool filled) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    if (filled) {
        fillVertical(cr, 0, h, hex(0x8EE06B), hex(0x2E9E3E));
        // A pale gloss over the upper half: at h = 12 it spans 1.5 to 6.5.
        roundedRect(cr, 2, 1.5, w - 4, h / 2 - 1, h / 4);
        setColour(cr, Colour{1, 1, 1, 0.35});
        cairo_fill(cr);
    } else {
        fillVertical(cr, 0, h, hex(0x2B3A55, 0.85), hex(0x46597A, 0.85));
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
        setColour(cr, Colour{1, 1, 1, 0.6});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void knob(cairo_t* cr, double w, double h, bool pressed) {
    // The margin holds both outline and shadow: at 20 units the radius is 8.5, the 2 wide stroke
    // reaches 9.5 from the centre and the shadow, 1 lower, ends at 19.5.
    const double cx = w / 2, cy = h / 2, r = w / 2 - 1.5;
    cairo_arc(cr, cx, cy + 1, r, 0, 2 * M_PI);
    setColour(cr, Colour{0, 0, 0, 0.3});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The inner circle of the gradient lies up and to the left of the centre, which makes the disc
    // look like a lit ball. The white middle is common to both states; the pressed one differs in
    // its orange edge and darker rim.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    const Colour base = pressed ? hex(0xF39A1E) : hex(0xFFFFFF);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, darker(base, 0.18).r, darker(base, 0.18).g,
                                     darker(base, 0.18).b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference while the pattern is its source, so this gives back just
    // the one taken at creation.
    cairo_pattern_destroy(p);
    setColour(cr, pressed ? hex(0xA85E00) : hex(0x2E9E3E));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void card(cairo_t* cr, double w, double h, const Colour& rim) {
    panel(cr, 0, 0, w, h, 8, hex(0xFFFFFF), rim, 2.5);
}

void morePuzzles(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0x7BD389), hex(0x2F8FE0));
    // Three overlapping pieces behind a big plus.
    const int sides[4] = {1, -1, 0, 1};
    // The pieces turn by -0.4, 0 and 0.4 radians, and their opacity rises from 0.35 over 0.55 to
    // 0.75, so the frontmost is the clearest. Each is laid out from -12 to 12 and so turns about
    // its own centre.
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.42);
        cairo_rotate(cr, -0.4 + 0.4 * k);
        piecePath(cr, -12, -12, 24, sides);
        setColour(cr, Colour{1, 1, 1, 0.35 + 0.2 * k});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both bars are 22 long and cross at the pieces' centre, 0.42 of the height, which leaves the
    // lower part for the text.
    cairo_move_to(cr, w / 2, h * 0.42 - 11);
    cairo_line_to(cr, w / 2, h * 0.42 + 11);
    cairo_move_to(cr, w / 2 - 11, h * 0.42);
    cairo_line_to(cr, w / 2 + 11, h * 0.42);
    setColour(cr, hex(0xF39A1E));
    cairo_stroke(cr);
    TextStyle t = bright(11, hex(0x1D3557), 1.5);
    t.shadowOffset = 1;
    drawText(cr, "Get more", w / 2, h - 11, t);
}

}  // namespace

// Appends to the list and leaves entries already in it alone. The sizes are in the units the
// drawing functions work in; several of those use fixed text sizes and positions, so a changed
// size needs a look at its function too.
void addPanelFrames(std::vector<FrameSpec>& frames) {
    frames.push_back({"main_title.png", 288, 120, title});
    frames.push_back({"option_choose.png", 24, 24, checkMark});
    frames.push_back({"optiondialog.png", 260, 200, optionDialog});
    frames.push_back({"reviewdialog.png", 280, 180, reviewDialog});
    // The box over the game while the player's photos become a package; its texts are the
    // game's own labels.
    frames.push_back({"photodialog.png", 260, 150, [](cairo_t* cr, double w, double h) {
                          panel(cr, 0, 0, w, h, 16, kPanel, kAccent, 4);
                      }});
    frames.push_back({"bar.png", 320, 30, statsBar});
    frames.push_back({"moves.png", 52, 20, [](cairo_t* cr, double w, double h) {
                          TextStyle t = bright(13, hex(0x1D3557), 0);
                          t.shadowOffset = 1;
                          drawText(cr, "Moves", w / 2, h / 2, t);
                      }});
    frames.push_back({"time.png", 22, 22, clockIcon});
    // 316 is the 300 opening plus 8 of border on each side; boardFrame works the border out from
    // this width.
    frames.push_back({"co_frame.png", 316, 316, boardFrame});
    frames.push_back({"NewRecord.png", 112, 44, newRecord});
    frames.push_back({"GreatJob.png", 200, 56, greatJob});
    frames.push_back(
        {"rotatetips.png", 230, 18, [](cairo_t* cr, double w, double h) {
             pill(cr, w, h, Colour{0.1, 0.15, 0.25, 0.6}, "Double-tap a piece to turn it", 11);
         }});
    frames.push_back(
        {"BestRecord.png", 84, 22, [](cairo_t* cr, double, double h) { caption(cr, h, "Best:"); }});
    frames.push_back({"ChoiceSize.png", 84, 22,
                      [](cairo_t* cr, double, double h) { caption(cr, h, "Pieces:"); }});
    // Each bar and knob is registered twice, with the lambda fixing the state: 1 is the empty or
    // idle look, 2 the filled or pressed one. Both frames of a pair need equal sizes to line up.
    frames.push_back({"progressbar1.png", 200, 12,
                      [](cairo_t* cr, double w, double h) { track(cr, w, h, false); }});
    frames.push_back({"progressbar2.png", 200, 12,
                      [](cairo_t* cr, double w, double h) { track(cr, w, h, true); }});
    frames.push_back({"progressmark1.png", 20, 20,
                      [](cairo_t* cr, double w, double h) { knob(cr, w, h, false); }});
    frames.push_back({"progressmark2.png", 20, 20,
                      [](cairo_t* cr, double w, double h) { knob(cr, w, h, true); }});
    frames.push_back({"frameprogrossbar1.png", 90, 10,
                      [](cairo_t* cr, double w, double h) { track(cr, w, h, false); }});
    frames.push_back({"frameprogrossbar2.png", 90, 10,
                      [](cairo_t* cr, double w, double h) { track(cr, w, h, true); }});
    frames.push_back({"packageframe.png", 96, 96,
                      [](cairo_t* cr, double w, double h) { card(cr, w, h, hex(0xF39A1E)); }});
    frames.push_back({"packageframe2.png", 104, 160,
                      [](cairo_t* cr, double w, double h) { card(cr, w, h, hex(0x2F8FE0)); }});
    frames.push_back({"packageframe3.png", 156, 156,
                      [](cairo_t* cr, double w, double h) { card(cr, w, h, hex(0x3DB54A)); }});
    frames.push_back({"More Puzzles.png", 75, 75, morePuzzles});
    frames.push_back(
        {"nextpage.png", 200, 30, [](cairo_t* cr, double w, double h) {
             pill(cr, w, h, Colour{0.18, 0.56, 0.88, 0.9}, "Tap for the next page", 14);
         }});
    frames.push_back({"Downloaded.png", 90, 22, [](cairo_t* cr, double w, double h) {
                          pill(cr, w, h, hex(0x2E9E3E), "Downloaded", 12);
                      }});
    frames.push_back({"Preview.png", 40, 16, [](cairo_t* cr, double w, double h) {
                          pill(cr, w, h, hex(0x8E5BD6), "Preview", 8.5);
                      }});
}

}  // namespace assets

/*
 * Defines the button frames of the atlas, each button in a normal, a pressed and a disabled
 * picture of equal size. addButtonFrames lists them through addLabelled, addRound and addStates,
 * which store closures; nothing is painted until a frame's draw function is called. Most closures
 * end in labelButton, roundButton or toggleButton, which take their colour from stateColour and
 * their body from drawBody, while modeCard paints its own frame and picture. Coordinates are
 * design units with y down.
 */
#include "Atlas.h"
#include "Tabs.h"

#include <cmath>

namespace assets {

namespace {

// The values are also the digits in the frame names, through addStates, so renumbering them
// changes which picture a name stands for.
enum class State { kNormal = 1, kPressed = 2, kDisabled = 3 };

const Colour kGreen = hex(0x3DB54A);
const Colour kBlue = hex(0x2F8FE0);
const Colour kOrange = hex(0xF39A1E);
const Colour kPurple = hex(0x8E5BD6);
const Colour kRed = hex(0xE2463F);
const Colour kTeal = hex(0x1FA8A0);
const Colour kGrey = hex(0x9AA0A6);

// Disabled ignores the base colour, so disabled buttons share one grey.
Colour stateColour(const Colour& base, State s) {
    if (s == State::kDisabled) return kGrey;
    if (s == State::kPressed) return darker(base, 0.18);
    return base;
}

// The glossy body every button shares; returns the body's vertical shift for the label.
double drawBody(cairo_t* cr, double w, double h, double radius, const Colour& base, State s) {
    const double m = 1.5;
    // Pressing moves the body down by 1.5 and shortens the drop by the same amount. The shadow
    // therefore stays at y = 3.5 in both cases and the button seems to sink towards it.
    const double drop = s == State::kPressed ? 0.5 : 2.0;
    const double shift = s == State::kPressed ? 1.5 : 0.0;
    // The extra 2 units leave room for the shadow below. With h = 38 the body is 33 high: it spans
    // 1.5 to 34.5 when normal and 3 to 36 when pressed, and the shadow ends at 36.5 both times.
    const double bw = w - 2 * m, bh = h - 2 * m - 2.0;
    const double y = m + shift;
    roundedRect(cr, m, y + drop, bw, bh, radius);
    setColour(cr, Colour{0, 0, 0, 0.30});
    cairo_fill(cr);
    roundedRect(cr, m, y, bw, bh, radius);
    fillVertical(cr, y, y + bh, lighter(base, 0.28), darker(base, 0.12));
    // Soft highlight over the upper half.
    roundedRect(cr, m + 2, y + 1.5, bw - 4, bh * 0.48, std::max(0.0, radius - 2));
    fillVertical(cr, y + 1.5, y + 1.5 + bh * 0.48, Colour{1, 1, 1, 0.45}, Colour{1, 1, 1, 0.05});
    // The outline comes last, so the highlight cannot cover it.
    roundedRect(cr, m, y, bw, bh, radius);
    setColour(cr, darker(base, 0.42));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // This is the body's centre measured from the top of the frame, not an offset. For h = 38 it
    // is 18, or 19.5 when pressed, so a label drawn there moves with the body.
    return y + bh / 2;
}

void labelButton(cairo_t* cr, double w, double h, const Colour& base, State s,
                 const std::string& text, double size) {
    const Colour c = stateColour(base, s);
    // The radius is capped at 12 but shrinks on low buttons: 10.5 for a height of 24. The colour
    // already reflects the state; drawBody uses s for the vertical shift and drop only.
    const double cy = drawBody(cr, w, h, std::min(h / 2 - 1.5, 12.0), c, s);
    TextStyle style;
    style.size = size;
    style.fill = s == State::kDisabled ? Colour{0.93, 0.93, 0.93, 1} : Colour{1, 1, 1, 1};
    style.shadow = Colour{darker(c, 0.55).r, darker(c, 0.55).g, darker(c, 0.55).b, 0.8};
    style.shadowOffset = 1.0;
    drawText(cr, text, w / 2, cy, style);
}

using Icon = void (*)(cairo_t*, double cx, double cy, double r);

void iconCross(cairo_t* cr, double cx, double cy, double r) {
    const double d = r * 0.42;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    cairo_set_line_width(cr, r * 0.28);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A single outline that runs clockwise from the ridge: eaves, right wall, doorway, left wall. The
// door is a notch in the outline, so it needs no cut-out.
void iconHouse(cairo_t* cr, double cx, double cy, double r) {
    const double s = r * 0.62;
    cairo_move_to(cr, cx, cy - s);
    cairo_line_to(cr, cx + s, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.68, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.68, cy + s * 0.8);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.8);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.8);
    cairo_line_to(cr, cx - s * 0.68, cy + s * 0.8);
    cairo_line_to(cr, cx - s * 0.68, cy - s * 0.05);
    cairo_line_to(cr, cx - s, cy - s * 0.05);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The tip lies size units from (x, y) along angle and the two back corners 2.5 radians to either
// side, so (x, y) is inside the head and not at its tip. With angle 0 and size 4.5 the tip is at x
// + 4.5 and the corners at x - 3.6, y ± 2.7. With y down, growing angles turn clockwise on screen.
void arrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_move_to(cr, x + std::cos(angle) * size, y + std::sin(angle) * size);
    cairo_line_to(cr, x + std::cos(angle + 2.5) * size, y + std::sin(angle + 2.5) * size);
    cairo_line_to(cr, x + std::cos(angle - 2.5) * size, y + std::sin(angle - 2.5) * size);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void iconShuffle(cairo_t* cr, double cx, double cy, double r) {
    // Two arrows chasing each other round a circle: "mix the pieces again".
    const double rr = r * 0.48;
    cairo_set_line_width(cr, r * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 2; ++k) {
        // Each arc covers less than a half turn: 0.35 to about 2.59, then 3.49 to 5.73. The 0.9
        // radians left between them make room for the arrow heads.
        const double a0 = k * M_PI + 0.35, a1 = k * M_PI + M_PI - 0.55;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, rr, a0, a1);
        cairo_stroke(cr);
        const double ex = cx + rr * std::cos(a1), ey = cy + rr * std::sin(a1);
        // A quarter turn past a1 is the direction in which the arc is travelling, so the head
        // continues it.
        arrowHead(cr, ex, ey, a1 + M_PI / 2, r * 0.3);
    }
}

void iconEye(cairo_t* cr, double cx, double cy, double r) {
    const double w = r * 0.75, hh = r * 0.45;
    cairo_move_to(cr, cx - w, cy);
    cairo_curve_to(cr, cx - w * 0.5, cy - hh * 1.3, cx + w * 0.5, cy - hh * 1.3, cx + w, cy);
    cairo_curve_to(cr, cx + w * 0.5, cy + hh * 1.3, cx - w * 0.5, cy + hh * 1.3, cx - w, cy);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_save(cr);
    // Clears the iris to transparent within the group opened by roundButton. Drawn straight onto
    // the button, it would erase the body as well. The restore brings back the normal operator,
    // without which the pupil would be erased rather than painted.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, cx, cy, r * 0.27, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, cx, cy, r * 0.15, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A frame of pieces round an empty middle: "edge pieces first".
void iconEdges(cairo_t* cr, double cx, double cy, double r) {
    const double s = r * 0.62, t = r * 0.26;
    cairo_rectangle(cr, cx - s, cy - s, 2 * s, 2 * s);
    // The negative width makes this rectangle run opposite to the outer one. Under cairo's default
    // winding rule the two cancel where they overlap, which leaves the hole; a positive width
    // would fill the square solid.
    cairo_rectangle(cr, cx + s - t, cy - s + t, -(2 * s - 2 * t), 2 * s - 2 * t);
    cairo_fill(cr);
}

// Three rows of small squares, the top one shorter: "pieces sorted into rows".
void iconRows(cairo_t* cr, double cx, double cy, double r) {
    const double cell = r * 0.34, gap = r * 0.12, step = cell + gap;
    const int counts[3] = {2, 3, 3};
    for (int row = 0; row < 3; ++row) {
        // Half a gap on each side of a cell centres the block. For r = 11.5 the step is 5.29 and
        // the rows reach from cy - 7.245 to cy + 7.245. Short rows are aligned left, as k starts
        // at 0.
        const double y = cy - 1.5 * step + row * step + gap / 2;
        for (int k = 0; k < counts[row]; ++k) {
            cairo_rectangle(cr, cx - 1.5 * step + k * step + gap / 2, y, cell, cell);
        }
    }
    cairo_fill(cr);
}

void roundButton(cairo_t* cr, double w, double h, const Colour& base, State s, Icon icon) {
    const Colour c = stateColour(base, s);
    const double cy = drawBody(cr, w, h, h / 2, c, s);
    // The icon is drawn on its own group so its cut-outs show the body, not the texture.
    cairo_push_group(cr);
    // Set after the push, since the group starts its own saved state. Popping drops this source
    // together with the line width and cap an icon may have set, and makes the finished group the
    // source for the paint.
    cairo_set_source_rgba(cr, 1, 1, 1, s == State::kDisabled ? 0.85 : 1.0);
    // (h - 5) / 2 is half the body height computed in drawBody, so the icon is sized to the body
    // and not to the whole frame.
    icon(cr, w / 2, cy, (h - 5) / 2);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// The four picture buttons of the mode selection: a framed miniature of each game.
void modeCard(cairo_t* cr, double w, double h, int mode, State s) {
    const Colour frame = s == State::kDisabled ? kGrey : hex(0xFFFFFF);
    // As in drawBody, only the card moves: its top goes from 1.5 to 3 while the shadow stays at
    // 3.5.
    const double shift = s == State::kPressed ? 1.5 : 0;
    roundedRect(cr, 2, 3.5, w - 4, h - 5, 10);
    setColour(cr, Colour{0, 0, 0, 0.3});
    cairo_fill(cr);
    roundedRect(cr, 2, 1.5 + shift, w - 4, h - 5, 10);
    setColour(cr, frame);
    cairo_fill(cr);
    const double ix = 7, iy = 6.5 + shift, iw = w - 14, ih = h - 15;
    roundedRect(cr, ix, iy, iw, ih, 6);
    // Keeps the tiles and arrows inside the rounded picture area. A clip can only be narrowed, so
    // this save is what lets the restore near the end remove it. The path is preserved because the
    // gradient fills the same shape.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, iy, iy + ih, hex(0x8FD3FF), hex(0x3E7FC9));
    const Colour tiles[9] = {hex(0xF25C54), hex(0xF7B267), hex(0xF4D35E),
                             hex(0x8AC926), hex(0x1982C4), hex(0x6A4C93),
                             hex(0xFF924C), hex(0x52B788), hex(0xE56B6F)};
    // The divisor 3.6 leaves a margin round three tiles. On a 116 x 88 card the picture is 102 x
    // 73, a tile is about 20.3, and some 6 units remain above and below the grid.
    const double cell = std::min(iw, ih) / 3.6;
    const double gx = ix + (iw - 3 * cell) / 2, gy = iy + (ih - 3 * cell) / 2;
    if (mode == 1) {
        const int layout[4][4] = {{1, -1, 0, 0}, {0, 0, -1, 1}, {-1, 1, 0, 0}, {0, 0, 1, -1}};
        const double ps = cell * 1.25;
        const double px = ix + iw / 2 - ps, py = iy + ih / 2 - ps;
        for (int k = 0; k < 4; ++k) {
            const int col = k % 2, row = k / 2;
            const int sides[4] = {row == 0 ? 0 : layout[k][0], col == 1 ? 0 : layout[k][1],
                                  row == 1 ? 0 : layout[k][2], col == 0 ? 0 : layout[k][3]};
            cairo_save(cr);
            // The last piece is moved right and up to look loose. Being drawn last, it lies over
            // its neighbours.
            const double ox = (k == 3) ? 6 : 0, oy = (k == 3) ? -5 : 0;
            piecePath(cr, px + col * ps + ox, py + row * ps + oy, ps, sides);
            setColour(cr, tiles[k * 2]);
            cairo_fill_preserve(cr);
            setColour(cr, Colour{1, 1, 1, 0.9});
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    } else {
        for (int k = 0; k < 9; ++k) {
            const int col = k % 3, row = k / 3;
            // Leaves the bottom right cell empty; the arrow drawn for this mode points into it.
            if (mode == 3 && k == 8) continue;  // the gap
            double x = gx + col * cell, y = gy + row * cell;
            cairo_save(cr);
            // With the origin at the tile's centre, a rotation turns the tile in place and the
            // number can be drawn at 0, 0.
            cairo_translate(cr, x + cell / 2, y + cell / 2);
            if (mode == 4 && (k == 1 || k == 5)) cairo_rotate(cr, k == 1 ? 0.5 : -0.35);
            // Tiles 0 and 4 are raised by 3 and nudged towards each other. The colour choice below
            // also exchanges their two colours, so they read as a swapped pair.
            if (mode == 2 && (k == 0 || k == 4)) cairo_translate(cr, k == 0 ? 2 : -2, -3);
            roundedRect(cr, -cell / 2 + 1, -cell / 2 + 1, cell - 2, cell - 2, 3);
            setColour(cr, tiles[mode == 2 && k == 0 ? 4 : (mode == 2 && k == 4 ? 0 : k)]);
            cairo_fill_preserve(cr);
            setColour(cr, Colour{1, 1, 1, 0.85});
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            if (mode == 3) {
                TextStyle t;
                t.size = cell * 0.55;
                drawText(cr, std::to_string(k + 1), 0, 0, t);
            }
            cairo_restore(cr);
        }
        // Shared by the arrows of modes 2 to 4. It has to follow the loop, where each tile
        // restored the earlier state. arrowHead fills with this same source.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (mode == 2) {
            // A curved double arrow between the two swapped tiles.
            const double x0 = gx + cell * 0.5, y0 = gy + cell * 0.5;
            const double x1 = gx + cell * 1.5, y1 = gy + cell * 1.5;
            cairo_move_to(cr, x0 + 4, y0 + 6);
            cairo_curve_to(cr, x0 + 4, y1, x0 + 8, y1, x1 - 6, y1 - 1);
            cairo_stroke(cr);
            arrowHead(cr, x1 - 5, y1 - 1, 0, 4.5);
            // -M_PI / 2 points up, because y grows downwards.
            arrowHead(cr, x0 + 4, y0 + 5, -M_PI / 2, 4.5);
        } else if (mode == 3) {
            // Runs along the bottom row from inside tile 8 into the gap, which spans 2 to 3 cells
            // from gx. The line stops 3 units short so that its round end stays under the head.
            const double y = gy + cell * 2.5, x0 = gx + cell * 1.75, x1 = gx + cell * 2.7;
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x1 - 3, y);
            cairo_stroke(cr);
            arrowHead(cr, x1, y, 0, 4.5);
        } else if (mode == 4) {
            const double cx = gx + cell * 1.5, cy = gy + cell * 1.5;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, cell * 0.42, -M_PI * 0.9, M_PI * 0.35);
            cairo_stroke(cr);
            // The head sits at the arc's end, turned a quarter past it to follow the clockwise
            // motion.
            arrowHead(cr, cx + cell * 0.42 * std::cos(M_PI * 0.35),
                      cy + cell * 0.42 * std::sin(M_PI * 0.35), M_PI * 0.35 + M_PI / 2, 4.5);
        }
    }
    cairo_restore(cr);
    // The picture's own colours do not depend on the state, so a dark or pale veil over the
    // finished picture shows it. The clip is gone by now, hence the rounded shape again.
    if (s == State::kPressed) {
        roundedRect(cr, ix, iy, iw, ih, 6);
        setColour(cr, Colour{0, 0, 0, 0.22});
        cairo_fill(cr);
    } else if (s == State::kDisabled) {
        roundedRect(cr, ix, iy, iw, ih, 6);
        setColour(cr, Colour{0.85, 0.85, 0.85, 0.65});
        cairo_fill(cr);
    }
}

// A labelled check row ("Show numbers [ ]"); the check mark is a separate sprite placed
// over the box by the scene.
void toggleButton(cairo_t* cr, double w, double h, State s, const std::string& text,
                  double boxCentre) {
    const Colour c = stateColour(kTeal, s);
    const double cy = drawBody(cr, w, h, h / 2 - 1.5, c, s);
    TextStyle style;
    style.size = 12.5;
    style.shadow = Colour{0, 0, 0, 0.35};
    // Centres the text in the space left of the box. With boxCentre at 188 the text is centred on
    // x = 93 and the box covers 181.5 to 194.5.
    drawText(cr, text, (boxCentre - 10) / 2 + 4, cy, style);
    const double b = 13;
    // Placed from cy, so the box sinks with the body when pressed.
    roundedRect(cr, boxCentre - b / 2, cy - b / 2, b, b, 3);
    setColour(cr, Colour{1, 1, 1, 0.95});
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Appends three frames of one size, named by adding the state's digit to base: "Ok" gives Ok1.png,
// Ok2.png and Ok3.png.
void addStates(std::vector<FrameSpec>& frames, const std::string& base, int w, int h,
               std::function<void(cairo_t*, double, double, State)> draw) {
    for (int i = 1; i <= 3; ++i) {
        const State s = State(i);
        // draw and s are captured by value, because the closure runs long after this call has
        // returned.
        frames.push_back({base + std::to_string(i) + ".png", w, h,
                          [draw, s](cairo_t* cr, double fw, double fh) { draw(cr, fw, fh, s); }});
    }
}

void addLabelled(std::vector<FrameSpec>& frames, const std::string& base, int w, int h,
                 Colour colour, const std::string& text, double size) {
    addStates(frames, base, w, h, [colour, text, size](cairo_t* cr, double fw, double fh, State s) {
        labelButton(cr, fw, fh, colour, s, text, size);
    });
}

// Fixes the size at 28 x 28, so the nearly square body can be rounded into a disc.
void addRound(std::vector<FrameSpec>& frames, const std::string& base, Colour colour, Icon icon) {
    addStates(frames, base, 28, 28, [colour, icon](cairo_t* cr, double fw, double fh, State s) {
        roundButton(cr, fw, fh, colour, s, icon);
    });
}

}  // namespace

// The base names are the lookup keys and need not match the captions: "Cancel" shows "Later". A
// caption can change freely, while a new base name changes the frame names in the atlas.
void addButtonFrames(std::vector<FrameSpec>& frames) {
    addRound(frames, "exit", kRed, iconCross);
    addRound(frames, "home", kBlue, iconHouse);
    addRound(frames, "rearrange", kOrange, iconShuffle);
    addRound(frames, "preview", kPurple, iconEye);
    addRound(frames, "edges", kTeal, iconEdges);
    addRound(frames, "sort", kGreen, iconRows);

    addLabelled(frames, "main_Play", 180, 58, kGreen, "Play", 28);
    addLabelled(frames, "main_Options", 104, 40, kBlue, "Options", 16);
    addLabelled(frames, "main_More", 104, 40, kOrange, "More Games", 14);
    addLabelled(frames, "ad", 200, 34, kPurple, "Rate Tessarion", 15);

    // Entry m - 1 belongs to mode m, in the same order as the pictures in modeCard.
    const char* captions[4] = {"Jigsaw", "Swap", "Slide", "Rotate"};
    const Colour captionColours[4] = {kRed, kOrange, kGreen, kPurple};
    for (int m = 1; m <= 4; ++m) {
        // The state digit follows the whole base, so mode 1 yields mode1_11.png to mode1_13.png
        // for the card and mode_11.png to mode_13.png for its caption button.
        addStates(frames, "mode" + std::to_string(m) + "_1", 116, 88,
                  [m](cairo_t* cr, double fw, double fh, State s) { modeCard(cr, fw, fh, m, s); });
        addLabelled(frames, "mode_" + std::to_string(m), 84, 30, captionColours[m - 1],
                    captions[m - 1], 15);
    }
    // The way from the mode selection to the package selection, in the strip below the cards.
    addLabelled(frames, "mode_Packages", 140, 34, kTeal, "Picture Packs", 15);

    addLabelled(frames, "Review", 100, 38, kGreen, "Rate now", 15);
    addLabelled(frames, "Cancel", 100, 38, kGrey, "Later", 15);
    addLabelled(frames, "Ok", 100, 38, kGreen, "OK", 17);
    addLabelled(frames, "Replace", 100, 38, kGreen, "Replace", 15);
    addLabelled(frames, "Keep", 100, 38, kGrey, "Keep", 15);
    addLabelled(frames, "Save", 110, 42, kBlue, "Save", 18);
    addLabelled(frames, "Next", 110, 42, kGreen, "Next", 18);
    addLabelled(frames, "Start", 140, 46, kGreen, "Start", 22);
    addLabelled(frames, "SDownload", 84, 24, kBlue, "Download", 12);
    addLabelled(frames, "SUpdate", 84, 24, kOrange, "Update", 12);
    addLabelled(frames, "Retry", 110, 38, kBlue, "Try again", 15);
    // The scene puts the check mark at x 248 over a row centred on 160: the box sits 188
    // units into the 200-unit row.
    addStates(frames, "sn", 200, 22, [](cairo_t* cr, double fw, double fh, State s) {
        toggleButton(cr, fw, fh, s, "Show numbers", 188);
    });
    // The same size and box centre as the row above, so a check mark sits at the same place within
    // either row.
    addStates(frames, "PieceRotation", 200, 22, [](cairo_t* cr, double fw, double fh, State s) {
        toggleButton(cr, fw, fh, s, "Turn pieces", 188);
    });
}

}  // namespace assets

// The 24 pictures of the built-in package: procedural scenes and patterns from fixed seeds,
// drawn in a 300 x 300 design square so both scales show the same picture.
#include "Random.h"
#include "Resources.h"
#include "Tabs.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assets {

namespace {

constexpr double kSide = 300;

using Vector = std::function<void(cairo_t*, Random&, int variant)>;
// Colour of the point (u, v) in 0 .. 1, v downwards.
using Field = std::function<Colour(double u, double v, int variant)>;

Colour hsv(double h, double s, double v) {
    h = std::fmod(h, 1.0);
    if (h < 0) h += 1;
    const double i = std::floor(h * 6), f = h * 6 - i;
    const double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (int(i) % 6) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

void sky(cairo_t* cr, const Colour& top, const Colour& bottom, double to = kSide) {
    cairo_rectangle(cr, 0, 0, kSide, to);
    fillVertical(cr, 0, to, top, bottom);
}

void disc(cairo_t* cr, double x, double y, double r, const Colour& c) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColour(cr, c);
    cairo_fill(cr);
}

// A ridge line by midpoint displacement, filled down to the bottom.
void ridge(cairo_t* cr, Random& rnd, double base, double rough, const Colour& top,
           const Colour& bottom, double to = kSide) {
    std::vector<double> h(65, base);
    h[0] = base + rnd.range(-rough, rough);
    h[64] = base + rnd.range(-rough, rough);
    for (int step = 32; step >= 1; step /= 2, rough *= 0.55)
        for (int i = step; i < 64; i += 2 * step)
            h[i] = (h[i - step] + h[i + step]) / 2 + rnd.range(-rough, rough);
    cairo_move_to(cr, 0, to);
    for (int i = 0; i <= 64; ++i) cairo_line_to(cr, kSide * i / 64, h[i]);
    cairo_line_to(cr, kSide, to);
    cairo_close_path(cr);
    const double peak = *std::min_element(h.begin(), h.end());
    fillVertical(cr, peak, to, top, bottom);
}

void pine(cairo_t* cr, double x, double y, double s, const Colour& c) {
    cairo_move_to(cr, x, y - s);
    for (int k = 0; k < 3; ++k) {
        const double ty = y - s + s * 0.3 * (k + 1), w = s * 0.16 * (k + 1.5);
        cairo_line_to(cr, x + w, ty + s * 0.06);
        cairo_line_to(cr, x + w * 0.45, ty);
    }
    cairo_line_to(cr, x + s * 0.05, y);
    cairo_line_to(cr, x - s * 0.05, y);
    for (int k = 2; k >= 0; --k) {
        const double ty = y - s + s * 0.3 * (k + 1), w = s * 0.16 * (k + 1.5);
        cairo_line_to(cr, x - w * 0.45, ty);
        cairo_line_to(cr, x - w, ty + s * 0.06);
    }
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
}

void mountains(cairo_t* cr, Random& rnd, int v) {
    if (v == 0) {
        sky(cr, hex(0x2C1E5C), hex(0xFF9A5C), 200);
        glow(cr, 210, 165, 120, hex(0xFFD27F, 0.9));
        disc(cr, 210, 165, 22, hex(0xFFE9A8));
        ridge(cr, rnd, 120, 40, hex(0x6A4C93), hex(0x8E6FB5), 200);
        ridge(cr, rnd, 150, 30, hex(0x4A2F73), hex(0x6B4C8F), 200);
        ridge(cr, rnd, 175, 18, hex(0x2E1B4F), hex(0x3B2563), 200);
    } else {
        sky(cr, hex(0x3A8DDE), hex(0xCFEFFF), 200);
        disc(cr, 70, 55, 18, hex(0xFFF6C8));
        glow(cr, 70, 55, 70, hex(0xFFFFFF, 0.6));
        ridge(cr, rnd, 110, 45, hex(0xF4F8FF), hex(0x8FA8C8), 200);
        ridge(cr, rnd, 150, 25, hex(0x5E8C6A), hex(0x3F6B4B), 200);
        ridge(cr, rnd, 178, 12, hex(0x3F7A3A), hex(0x2C5A2A), 200);
    }
    // Lake with the sky's colours mirrored and a few ripples.
    cairo_rectangle(cr, 0, 200, kSide, 100);
    fillVertical(cr, 200, kSide, v == 0 ? hex(0xE08A5C) : hex(0x9DD2F0),
                 v == 0 ? hex(0x2C1E5C) : hex(0x2F6E9C));
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 40; ++i) {
        const double x = rnd.range(0, kSide), y = rnd.range(205, 295), w = rnd.range(8, 30);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_stroke(cr);
    const Colour treeColour = v == 0 ? hex(0x1A0F30) : hex(0x1F3D1C);
    for (int i = 0; i < 14; ++i) {
        const double x = i < 7 ? rnd.range(0, 90) : rnd.range(215, 300);
        pine(cr, x, 205 + rnd.range(-2, 6), rnd.range(30, 60), treeColour);
    }
}

void nightVillage(cairo_t* cr, Random& rnd, int v) {
    sky(cr, v ? hex(0x0B1026) : hex(0x101A40), v ? hex(0x3B2D6B) : hex(0x2D5C8A));
    for (int i = 0; i < 140; ++i) {
        const double r = rnd.range(0.3, 1.3);
        disc(cr, rnd.range(0, kSide), rnd.range(0, 190), r, Colour{1, 1, 0.9, rnd.range(0.4, 1)});
    }
    glow(cr, 230, 70, 80, hex(0xFFF3C4, 0.45));
    disc(cr, 230, 70, 26, hex(0xFFF3C4));
    if (v) disc(cr, 240, 62, 24, hex(0x0E1430));  // crescent
    ridge(cr, rnd, 200, 25, hex(0x1C2B4A), hex(0x15203A));
    ridge(cr, rnd, 235, 15, hex(0x13203A), hex(0x0D1628));
    const Colour walls[4] = {hex(0x3A2E4F), hex(0x2F3B5C), hex(0x45344F), hex(0x283650)};
    for (int i = 0; i < 7; ++i) {
        const double w = rnd.range(28, 44), x = 8 + i * 42 + rnd.range(-4, 4);
        const double hgt = rnd.range(30, 55), base = 272 + rnd.range(-4, 6);
        cairo_rectangle(cr, x, base - hgt, w, hgt + 40);
        setColour(cr, walls[i % 4]);
        cairo_fill(cr);
        cairo_move_to(cr, x - 4, base - hgt);
        cairo_line_to(cr, x + w / 2, base - hgt - rnd.range(14, 24));
        cairo_line_to(cr, x + w + 4, base - hgt);
        cairo_close_path(cr);
        setColour(cr, hex(0x8C2F39));
        cairo_fill(cr);
        for (int wy = 0; wy < 2; ++wy)
            for (int wx = 0; wx < 2; ++wx) {
                if (rnd.uniform() < 0.3) continue;
                cairo_rectangle(cr, x + 5 + wx * (w - 18), base - hgt + 7 + wy * 16, 8, 9);
                setColour(cr, hex(rnd.uniform() < 0.5 ? 0xFFD166 : 0xFFB347));
                cairo_fill(cr);
            }
    }
    cairo_rectangle(cr, 0, 288, kSide, 12);
    setColour(cr, hex(0x0A101E));
    cairo_fill(cr);
}

void oceanSunset(cairo_t* cr, Random& rnd, int v) {
    if (v == 0) {
        sky(cr, hex(0xFF5E62), hex(0xFFC371), 180);
        glow(cr, 150, 170, 140, hex(0xFFF0B3, 0.8));
        disc(cr, 150, 172, 34, hex(0xFFF4CC));
    } else {
        sky(cr, hex(0x48C6EF), hex(0xB8F1FF), 180);
        disc(cr, 240, 50, 20, hex(0xFFFBE0));
        glow(cr, 240, 50, 70, hex(0xFFFFFF, 0.7));
    }
    cairo_rectangle(cr, 0, 180, kSide, 120);
    fillVertical(cr, 180, kSide, v ? hex(0x1CA3C4) : hex(0xE8735A),
                 v ? hex(0x0B4F8A) : hex(0x4A2C6B));
    cairo_set_line_width(cr, 1.5);
    for (int row = 0; row < 14; ++row) {
        const double y = 186 + row * row * 0.6 + row * 3;
        for (int i = 0; i < 8; ++i) {
            const double x = rnd.range(-10, kSide), w = 10 + row * 2.5;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + w * 0.3, y - 2, x + w * 0.7, y - 2, x + w, y);
        }
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_stroke(cr);
    if (v == 0) {
        // Sailboat silhouette.
        cairo_move_to(cr, 70, 222);
        cairo_line_to(cr, 120, 222);
        cairo_line_to(cr, 112, 232);
        cairo_line_to(cr, 78, 232);
        cairo_close_path(cr);
        cairo_move_to(cr, 95, 218);
        cairo_line_to(cr, 95, 150);
        cairo_line_to(cr, 125, 215);
        cairo_close_path(cr);
        cairo_move_to(cr, 92, 218);
        cairo_line_to(cr, 92, 160);
        cairo_line_to(cr, 70, 215);
        cairo_close_path(cr);
        setColour(cr, hex(0x3A1C3D));
        cairo_fill(cr);
    } else {
        for (int i = 0; i < 4; ++i) {
            const double cx = rnd.range(10, 200), cy = rnd.range(25, 120), r = rnd.range(9, 16);
            for (int k = 0; k < 4; ++k)
                disc(cr, cx + k * r * 0.9, cy - (k % 2) * r * 0.5, r, Colour{1, 1, 1, 0.9});
        }
        cairo_set_line_width(cr, 1.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 5; ++i) {
            const double gx = rnd.range(40, 180), gy = rnd.range(60, 150), g = rnd.range(4, 7);
            cairo_move_to(cr, gx - g, gy);
            cairo_curve_to(cr, gx - g * 0.5, gy - g * 0.6, gx - 1, gy - g * 0.4, gx, gy);
            cairo_curve_to(cr, gx + 1, gy - g * 0.4, gx + g * 0.5, gy - g * 0.6, gx + g, gy);
        }
        setColour(cr, hex(0x2B3A55));
        cairo_stroke(cr);
        cairo_move_to(cr, 40, 176);
        cairo_line_to(cr, 64, 176);
        cairo_line_to(cr, 60, 181);
        cairo_line_to(cr, 44, 181);
        cairo_close_path(cr);
        cairo_move_to(cr, 52, 174);
        cairo_line_to(cr, 52, 150);
        cairo_line_to(cr, 64, 174);
        cairo_close_path(cr);
        setColour(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        // Island with a palm tree.
        cairo_move_to(cr, 150, 200);
        cairo_curve_to(cr, 180, 170, 260, 170, 290, 200);
        cairo_close_path(cr);
        setColour(cr, hex(0xF2D49B));
        cairo_fill(cr);
        cairo_move_to(cr, 218, 186);
        cairo_curve_to(cr, 222, 150, 212, 120, 200, 100);
        cairo_set_line_width(cr, 5);
        setColour(cr, hex(0x8B5A2B));
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {
            const double a = -M_PI + k * M_PI / 5;
            cairo_move_to(cr, 200, 100);
            cairo_curve_to(cr, 200 + 25 * std::cos(a), 100 + 25 * std::sin(a) - 8,
                           200 + 40 * std::cos(a), 100 + 40 * std::sin(a) + 4,
                           200 + 45 * std::cos(a), 100 + 45 * std::sin(a) + 14);
            cairo_set_line_width(cr, 5);
            setColour(cr, hex(0x2E8B3A));
            cairo_stroke(cr);
        }
    }
}

void forest(cairo_t* cr, Random& rnd, int v) {
    const Colour skyTop = v ? hex(0xFF9A6B) : hex(0x9FD3F0);
    const Colour skyBottom = v ? hex(0xFFE3A8) : hex(0xEAF7EE);
    sky(cr, skyTop, skyBottom);
    disc(cr, 80, 70, 24, v ? hex(0xFFF4D6) : hex(0xFFFFFF, 0.9));
    glow(cr, 80, 70, 90, Colour{1, 1, 1, 0.5});
    // Layers from the distance forward: hazy at the back, clear and bright at the front.
    for (int layer = 0; layer < 5; ++layer) {
        const double haze = 0.75 - layer * 0.17;
        const double base = 150 + layer * 35;
        const Colour ground = mix(v ? hex(0x9C4A1A) : hex(0x2E6B3A), skyBottom, haze);
        cairo_rectangle(cr, 0, base - 2, kSide, kSide - base + 2);
        setColour(cr, ground);
        cairo_fill(cr);
        const int count = 12 + layer * 3;
        for (int i = 0; i < count; ++i) {
            const double x = rnd.range(-10, 310);
            const double b = base + rnd.range(-3, 6);
            const double size = 36 + layer * 16 + rnd.range(-8, 8);
            const Colour tone =
                v ? hsv(rnd.range(0.0, 0.14), rnd.range(0.75, 0.95), rnd.range(0.75, 1.0))
                  : hsv(rnd.range(0.26, 0.4), rnd.range(0.5, 0.8), rnd.range(0.35, 0.6));
            const Colour c = mix(tone, skyBottom, haze);
            if (rnd.uniform() < (v ? 0.6 : 0.25)) {
                // Round crowns on thin trunks.
                cairo_rectangle(cr, x - 1.5, b - size * 0.5, 3, size * 0.5);
                setColour(cr, mix(hex(0x4A2E1F), skyBottom, haze));
                cairo_fill(cr);
                disc(cr, x, b - size * 0.62, size * 0.3, c);
                disc(cr, x - size * 0.12, b - size * 0.7, size * 0.18, lighter(c, 0.15));
            } else {
                pine(cr, x, b, size, c);
            }
        }
    }
    for (int i = 0; i < 40; ++i)
        disc(cr, rnd.range(0, 300), rnd.range(285, 300), rnd.range(1, 2.5),
             v ? hsv(rnd.range(0.0, 0.12), 0.9, 1.0) : hsv(rnd.range(0.1, 0.2), 0.5, 1.0));
}

void balloons(cairo_t* cr, Random& rnd, int v) {
    sky(cr, v ? hex(0x5B9BD5) : hex(0x87CEEB), v ? hex(0xFCE38A) : hex(0xE0F7FA));
    for (int i = 0; i < 6; ++i) {
        const double x = rnd.range(0, 300), y = rnd.range(20, 200);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.6, 1);
        disc(cr, 0, 0, rnd.range(10, 18), Colour{1, 1, 1, 0.75});
        cairo_restore(cr);
    }
    ridge(cr, rnd, 250, 15, hex(0x7CC36B), hex(0x4A8F3F));
    for (int i = 0; i < 7; ++i) {
        const double x = 25 + i * 42 + rnd.range(-10, 10), y = rnd.range(40, 200);
        const double r = rnd.range(14, 30) * (0.6 + y / 300);
        const double hue = rnd.uniform();
        // Striped envelope.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_move_to(cr, 0, r * 1.35);
        cairo_curve_to(cr, -r * 1.3, r * 0.3, -r * 1.1, -r * 1.1, 0, -r * 1.1);
        cairo_curve_to(cr, r * 1.1, -r * 1.1, r * 1.3, r * 0.3, 0, r * 1.35);
        cairo_close_path(cr);
        cairo_clip_preserve(cr);
        setColour(cr, hsv(hue, 0.8, 0.95));
        cairo_fill(cr);
        for (int s = -3; s <= 3; s += 2) {
            cairo_move_to(cr, 0, r * 1.35);
            cairo_curve_to(cr, s * r * 0.35, r * 0.4, s * r * 0.35, -r * 1.1, 0, -r * 1.2);
            cairo_curve_to(cr, (s + 1) * r * 0.35, -r * 1.1, (s + 1) * r * 0.35, r * 0.4, 0,
                           r * 1.35);
            setColour(cr, hsv(hue + (v ? 0.5 : 0.12), 0.75, 1.0));
            cairo_fill(cr);
        }
        glow(cr, -r * 0.4, -r * 0.5, r * 1.2, Colour{1, 1, 1, 0.35});
        cairo_reset_clip(cr);
        cairo_move_to(cr, -r * 0.3, r * 1.3);
        cairo_line_to(cr, -r * 0.22, r * 1.75);
        cairo_move_to(cr, r * 0.3, r * 1.3);
        cairo_line_to(cr, r * 0.22, r * 1.75);
        cairo_set_line_width(cr, 0.8);
        setColour(cr, hex(0x4A3520));
        cairo_stroke(cr);
        cairo_rectangle(cr, -r * 0.25, r * 1.75, r * 0.5, r * 0.35);
        setColour(cr, hex(0x8B5A2B));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void skyline(cairo_t* cr, Random& rnd, int v) {
    if (v == 0) {
        sky(cr, hex(0x0F2027), hex(0xF7797D));
        glow(cr, 150, 230, 160, hex(0xFBD786, 0.6));
    } else {
        sky(cr, hex(0x4FACFE), hex(0xE0F7FF));
    }
    for (int layer = 0; layer < 2; ++layer) {
        double x = -5;
        while (x < kSide) {
            const double w = rnd.range(18, 38), h = rnd.range(60, 170) * (layer ? 0.8 : 1);
            const double base = layer ? 255 : 245;
            const Colour c = v ? (layer ? hex(0x3D5A80) : hex(0x98C1D9))
                               : (layer ? hex(0x1B1B2F) : hex(0x3A2E5C));
            cairo_rectangle(cr, x, base - h, w, h + 60);
            setColour(cr, c);
            cairo_fill(cr);
            if (layer) {
                for (double wy = base - h + 6; wy < base - 6; wy += 9)
                    for (double wx = x + 4; wx < x + w - 5; wx += 7) {
                        if (rnd.uniform() < (v ? 0.25 : 0.45)) continue;
                        cairo_rectangle(cr, wx, wy, 3.5, 5);
                        setColour(
                            cr, v ? hex(0xCFE8FF) : hex(rnd.uniform() < 0.7 ? 0xFFD97A : 0xFFFFFF));
                        cairo_fill(cr);
                    }
            }
            x += w + rnd.range(0, 4);
        }
    }
    // River with the lights reflected.
    cairo_rectangle(cr, 0, 255, kSide, 45);
    fillVertical(cr, 255, kSide, v ? hex(0x3D7EA6) : hex(0x2A1B3D),
                 v ? hex(0x1B4965) : hex(0x120C1F));
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 60; ++i) {
        const double x = rnd.range(0, kSide), y = rnd.range(258, 298);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rnd.range(3, 12), y);
    }
    setColour(cr, v ? Colour{1, 1, 1, 0.4} : hex(0xFFD97A, 0.55));
    cairo_stroke(cr);
}

void meadow(cairo_t* cr, Random& rnd, int v) {
    if (v == 0) {
        sky(cr, hex(0x9BE15D), hex(0x2E8B57));
        glow(cr, 60, 40, 160, Colour{1, 1, 0.8, 0.5});
        for (int i = 0; i < 70; ++i) {
            const double y = rnd.range(0, 310), x = rnd.range(0, 300);
            const double r = 5 + y / 30 + rnd.range(0, 3);
            const Colour petal = hsv(rnd.range(0.0, 1.0), 0.7, 1.0);
            for (int k = 0; k < 6; ++k) {
                const double a = k * M_PI / 3;
                disc(cr, x + r * 0.7 * std::cos(a), y + r * 0.7 * std::sin(a), r * 0.5, petal);
            }
            disc(cr, x, y, r * 0.38, hex(0xFFD23F));
        }
    } else {
        // Coral reef with fish.
        sky(cr, hex(0x2BC0E4), hex(0x08306B));
        for (int i = 0; i < 8; ++i) {
            cairo_move_to(cr, rnd.range(0, 300), 0);
            cairo_rel_line_to(cr, rnd.range(-30, 30), 300);
            cairo_rel_line_to(cr, 25, 0);
            cairo_close_path(cr);
        }
        setColour(cr, Colour{1, 1, 1, 0.06});
        cairo_fill(cr);
        for (int i = 0; i < 12; ++i) {
            const double x = rnd.range(0, 300), h = rnd.range(40, 110);
            const Colour c = hsv(rnd.range(0.9, 1.1), 0.65, 0.95);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int b = 0; b < 5; ++b) {
                cairo_move_to(cr, x, 300);
                cairo_curve_to(cr, x + rnd.range(-20, 20), 300 - h * 0.5, x + rnd.range(-30, 30),
                               300 - h * 0.8, x + rnd.range(-30, 30),
                               300 - h * rnd.range(0.7, 1.0));
            }
            cairo_set_line_width(cr, rnd.range(4, 8));
            setColour(cr, c);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 11; ++i) {
            const double x = rnd.range(20, 280), y = rnd.range(30, 210), s = rnd.range(8, 18);
            const double dir = rnd.uniform() < 0.5 ? -1 : 1;
            const Colour body = hsv(rnd.range(0.05, 0.6), 0.85, 1.0);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, dir, 1);
            cairo_move_to(cr, -s * 1.4, 0);
            cairo_curve_to(cr, -s * 0.6, -s * 0.9, s * 0.8, -s * 0.8, s * 1.2, 0);
            cairo_curve_to(cr, s * 0.8, s * 0.8, -s * 0.6, s * 0.9, -s * 1.4, 0);
            cairo_move_to(cr, -s * 1.2, 0);
            cairo_line_to(cr, -s * 2.0, -s * 0.7);
            cairo_line_to(cr, -s * 2.0, s * 0.7);
            cairo_close_path(cr);
            setColour(cr, body);
            cairo_fill_preserve(cr);
            cairo_clip(cr);
            cairo_rectangle(cr, -s * 0.3, -s, s * 0.25, s * 2);
            setColour(cr, Colour{1, 1, 1, 0.7});
            cairo_fill(cr);
            cairo_reset_clip(cr);
            disc(cr, s * 0.6, -s * 0.15, s * 0.14, hex(0x101010));
            cairo_restore(cr);
        }
        for (int i = 0; i < 25; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, rnd.range(0, 300), rnd.range(0, 260), rnd.range(1, 4), 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
}

void space(cairo_t* cr, Random& rnd, int v) {
    if (v == 0) {
        sky(cr, hex(0x050314), hex(0x1B0F3B));
        glow(cr, 90, 200, 180, hex(0x7B2FF7, 0.35));
        glow(cr, 230, 90, 150, hex(0xF72585, 0.25));
        for (int i = 0; i < 200; ++i)
            disc(cr, rnd.range(0, 300), rnd.range(0, 300), rnd.range(0.3, 1.2),
                 Colour{1, 1, 1, rnd.range(0.3, 1)});
        // Ringed planet.
        cairo_pattern_t* p = cairo_pattern_create_radial(175, 120, 5, 190, 140, 60);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.86, 0.55);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.35, 0.15);
        cairo_new_path(cr);
        cairo_arc(cr, 190, 140, 55, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_save(cr);
        cairo_translate(cr, 190, 140);
        cairo_rotate(cr, -0.35);
        cairo_scale(cr, 1, 0.28);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 95, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_line_width(cr, 7);
        setColour(cr, hex(0xF4D6A0, 0.85));
        cairo_stroke(cr);
        disc(cr, 60, 240, 24, hex(0x4CC9F0));
        disc(cr, 52, 232, 10, hex(0xFFFFFF, 0.35));
        disc(cr, 250, 250, 10, hex(0xB5179E));
    } else {
        // Aurora over snowy peaks.
        sky(cr, hex(0x020B1F), hex(0x0B3A4F));
        for (int i = 0; i < 120; ++i)
            disc(cr, rnd.range(0, 300), rnd.range(0, 200), rnd.range(0.3, 1.1),
                 Colour{1, 1, 1, rnd.range(0.3, 0.9)});
        for (int band = 0; band < 3; ++band) {
            const double y0 = 60 + band * 30;
            const Colour c = band == 1 ? hex(0x9B5DE5, 0.35) : hex(0x00F5A0, 0.4);
            for (int k = 0; k < 30; ++k) {
                const double x = k * 10 + rnd.range(-3, 3);
                const double y = y0 + 25 * std::sin(k / 4.0 + band) + rnd.range(-4, 4);
                cairo_rectangle(cr, x, y - 60, 9, 70);
                cairo_pattern_t* p = cairo_pattern_create_linear(0, y - 60, 0, y + 10);
                cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
                cairo_pattern_add_color_stop_rgba(p, 0.85, c.r, c.g, c.b, c.a);
                cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
        }
        ridge(cr, rnd, 200, 40, hex(0xE8F1FF), hex(0x7FA3C8));
        ridge(cr, rnd, 250, 20, hex(0xC9DDF2), hex(0x5E7FA8));
        for (int i = 0; i < 9; ++i)
            pine(cr, rnd.range(0, 300), 300, rnd.range(30, 55), hex(0x0E2235));
    }
}

void fractalTree(cairo_t* cr, Random& rnd, double x, double y, double len, double angle, int depth,
                 int v) {
    const double x1 = x + len * std::cos(angle), y1 = y + len * std::sin(angle);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, std::max(0.6, depth * 1.3));
    setColour(cr, hex(0x4A2E1F));
    cairo_stroke(cr);
    if (depth == 0) {
        const Colour leaf = v ? hsv(rnd.range(0.0, 0.13), 0.9, rnd.range(0.75, 1.0))
                              : hsv(rnd.range(0.88, 0.98), rnd.range(0.25, 0.5), 1.0);
        disc(cr, x1, y1, rnd.range(2.5, 5), leaf);
        return;
    }
    const int branches = 2 + (rnd.uniform() < 0.3 ? 1 : 0);
    for (int b = 0; b < branches; ++b) {
        const double spread = rnd.range(0.3, 0.6);
        const double a = angle + (b - (branches - 1) / 2.0) * spread + rnd.range(-0.12, 0.12);
        fractalTree(cr, rnd, x1, y1, len * rnd.range(0.68, 0.8), a, depth - 1, v);
    }
}

void tree(cairo_t* cr, Random& rnd, int v) {
    sky(cr, v ? hex(0xF6D365) : hex(0xA1C4FD), v ? hex(0xFDA085) : hex(0xC2E9FB));
    glow(cr, v ? 240 : 60, 60, 110, Colour{1, 1, 1, 0.6});
    ridge(cr, rnd, 255, 10, v ? hex(0xC9A227) : hex(0x7BC67B), v ? hex(0x8C6D1F) : hex(0x3E8E41));
    fractalTree(cr, rnd, 150, 262, 62, -M_PI / 2, 8, v);
    for (int i = 0; i < 30; ++i) {
        const Colour c =
            v ? hsv(rnd.range(0.0, 0.12), 0.9, 0.9) : hsv(rnd.range(0.9, 0.98), 0.35, 1.0);
        disc(cr, rnd.range(20, 280), rnd.range(262, 298), rnd.range(1.5, 3), c);
    }
}

void lighthouse(cairo_t* cr, Random& rnd, int v) {
    sky(cr, v ? hex(0x141E30) : hex(0x355C7D), v ? hex(0x243B55) : hex(0xF8B195), 210);
    if (v)
        for (int i = 0; i < 90; ++i)
            disc(cr, rnd.range(0, 300), rnd.range(0, 200), rnd.range(0.3, 1.1),
                 Colour{1, 1, 1, 0.8});
    // Beam.
    cairo_move_to(cr, 205, 92);
    cairo_line_to(cr, 0, 40);
    cairo_line_to(cr, 0, 110);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(205, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, 0, 210, kSide, 90);
    fillVertical(cr, 210, kSide, v ? hex(0x1F3A5C) : hex(0xC06C84),
                 v ? hex(0x0B1626) : hex(0x355C7D));
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 50; ++i) {
        const double x = rnd.range(0, 300), y = rnd.range(214, 298);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rnd.range(5, 18), y);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_stroke(cr);
    // Cliff and tower.
    cairo_move_to(cr, 150, 300);
    cairo_curve_to(cr, 160, 230, 190, 200, 240, 195);
    cairo_line_to(cr, 300, 190);
    cairo_line_to(cr, 300, 300);
    cairo_close_path(cr);
    setColour(cr, v ? hex(0x111A26) : hex(0x3B2F3F));
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k) {
        const double y0 = 195 - k * 18, y1 = y0 - 18;
        const double w0 = 16 - k * 1.4, w1 = 16 - (k + 1) * 1.4;
        cairo_move_to(cr, 210 - w0, y0);
        cairo_line_to(cr, 210 + w0, y0);
        cairo_line_to(cr, 210 + w1, y1);
        cairo_line_to(cr, 210 - w1, y1);
        cairo_close_path(cr);
        setColour(cr, k % 2 ? hex(0xE63946) : hex(0xF1FAEE));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 200, 88, 20, 17);
    setColour(cr, hex(0xFFE8A3));
    cairo_fill(cr);
    glow(cr, 210, 96, 30, hex(0xFFF3C4, 0.8));
    cairo_move_to(cr, 196, 88);
    cairo_line_to(cr, 210, 76);
    cairo_line_to(cr, 224, 88);
    cairo_close_path(cr);
    setColour(cr, hex(0x2B2D42));
    cairo_fill(cr);
}

void rainbow(cairo_t* cr, Random& rnd, int v) {
    sky(cr, hex(0x6EC6FF), hex(0xE3F6FF));
    const double cx = 150, cy = 300;
    const Colour bands[7] = {hex(0xE63946), hex(0xF77F00), hex(0xFCBF49), hex(0x80B918),
                             hex(0x1E96FC), hex(0x4361EE), hex(0x7209B7)};
    for (int i = 0; i < 7; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 190 - i * 9, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, 9.5);
        Colour c = bands[i];
        c.a = 0.75;
        setColour(cr, c);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 5; ++i) {
        const double x = rnd.range(0, 300), y = rnd.range(20, 140), s = rnd.range(0.8, 1.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
        for (int k = 0; k < 5; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, x + k * 11 * s, y - (k % 2) * 7 * s, 12 * s, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    ridge(cr, rnd, 230, 25, hex(0x95D5B2), hex(0x52B788));
    ridge(cr, rnd, 262, 15, hex(0x74C69D), hex(0x2D6A4F));
    if (v) {
        // A small farm: barn and fence.
        cairo_rectangle(cr, 40, 240, 40, 30);
        setColour(cr, hex(0xB5121B));
        cairo_fill(cr);
        cairo_move_to(cr, 36, 242);
        cairo_line_to(cr, 60, 222);
        cairo_line_to(cr, 84, 242);
        cairo_close_path(cr);
        setColour(cr, hex(0x6A040F));
        cairo_fill(cr);
        cairo_rectangle(cr, 53, 252, 14, 18);
        setColour(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        for (int i = 0; i < 14; ++i) cairo_rectangle(cr, 100 + i * 14, 272, 3, 16);
        cairo_rectangle(cr, 100, 276, 186, 2.5);
        cairo_rectangle(cr, 100, 283, 186, 2.5);
        setColour(cr, hex(0xF8F1E5));
        cairo_fill(cr);
    } else {
        for (int i = 0; i < 40; ++i)
            disc(cr, rnd.range(0, 300), rnd.range(270, 300), rnd.range(1.5, 3),
                 hsv(rnd.uniform(), 0.6, 1.0));
    }
}

// Pixel fields.

Colour mandelbrot(double u, double v, int variant) {
    const double cx = variant ? -0.7436 : -0.12, cy = variant ? 0.1318 : -0.82;
    const double span = variant ? 0.012 : 0.62;
    const double x0 = cx + (u - 0.5) * span, y0 = cy + (v - 0.5) * span;
    // Points of the main cardioid and the period-2 bulb never escape; a few steps are
    // enough to see where their orbits settle.
    const double q = (x0 - 0.25) * (x0 - 0.25) + y0 * y0;
    const bool inside =
        q * (q + (x0 - 0.25)) <= 0.25 * y0 * y0 || (x0 + 1) * (x0 + 1) + y0 * y0 <= 0.0625;
    const int limit = inside ? 40 : (variant ? 300 : 160);
    double x = 0, y = 0;
    int i = 0;
    while (i < limit && x * x + y * y < 256) {
        const double t = x * x - y * y + x0;
        y = 2 * x * y + y0;
        x = t;
        ++i;
    }
    if (i >= limit) {
        // Inside the set: shade by where the orbit settled, so no area is flat black.
        const double m = std::sqrt(x * x + y * y);
        return hsv(0.62 + 0.2 * m, 0.6, 0.16 + 0.18 * (0.5 + 0.5 * std::sin(m * 10)));
    }
    const double smooth = i + 1 - std::log2(std::log2(x * x + y * y) / 2);
    const double t = smooth / (variant ? 60.0 : 28.0);
    return hsv((variant ? 0.55 : 0.62) + t, 0.75, 0.35 + 0.65 * std::fabs(std::sin(t * 3.1)));
}

Colour julia(double u, double v, int variant) {
    const double cr = variant ? -0.8 : 0.285, ci = variant ? 0.156 : 0.01;
    double x = (u - 0.5) * 3.0, y = (v - 0.5) * 3.0;
    int i = 0;
    while (i < 200 && x * x + y * y < 256) {
        const double t = x * x - y * y + cr;
        y = 2 * x * y + ci;
        x = t;
        ++i;
    }
    if (i >= 200) return {0.1, 0.05, 0.2};
    const double smooth = i + 1 - std::log2(std::log2(x * x + y * y) / 2);
    const double t = smooth / 30.0;
    return hsv((variant ? 0.0 : 0.75) + t * 0.8, 0.8, std::min(1.0, 0.25 + t * 1.6));
}

struct Sites {
    std::vector<double> x, y;
    std::vector<Colour> c;
};

const Sites& voronoiSites(int variant) {
    static Sites sites[2];
    Sites& s = sites[variant];
    if (s.x.empty()) {
        Random rnd(variant ? 0xC0FFEE : 0xBADA55);
        for (int i = 0; i < 70; ++i) {
            s.x.push_back(rnd.uniform());
            s.y.push_back(rnd.uniform());
            const double hue = variant ? rnd.range(0.45, 0.85) : rnd.uniform();
            s.c.push_back(hsv(hue, rnd.range(0.55, 0.9), rnd.range(0.7, 1.0)));
        }
    }
    return s;
}

Colour stainedGlass(double u, double v, int variant) {
    const Sites& s = voronoiSites(variant);
    double d1 = 1e9, d2 = 1e9;
    int best = 0;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        const double dx = u - s.x[i], dy = v - s.y[i];
        const double d = dx * dx + dy * dy;
        if (d < d1) {
            d2 = d1;
            d1 = d;
            best = int(i);
        } else if (d < d2) {
            d2 = d;
        }
    }
    const double edge = std::sqrt(d2) - std::sqrt(d1);
    const double lead = std::clamp((edge - 0.004) / 0.004, 0.0, 1.0);
    Colour c = s.c[std::size_t(best)];
    // Light through glass: brighter in the middle of each pane.
    const double shine = 0.75 + 0.25 * std::clamp(edge * 12, 0.0, 1.0);
    c = {c.r * shine, c.g * shine, c.b * shine};
    return mix(hex(0x1A1A1A), c, lead);
}

Colour plasma(double u, double v, int variant) {
    const double x = u * 10, y = v * 10;
    if (variant == 0) {
        const double s = std::sin(x) + std::sin(y * 0.8 + 1) + std::sin((x + y) * 0.6) +
                         std::sin(std::sqrt((x - 5) * (x - 5) + (y - 5) * (y - 5)) * 1.2);
        return hsv(s / 8 + 0.5, 0.8, 0.95);
    }
    // Kaleidoscope: twelve-fold symmetry in polar coordinates.
    const double dx = u - 0.5, dy = v - 0.5;
    double a = std::atan2(dy, dx);
    const double r = std::sqrt(dx * dx + dy * dy);
    const double sector = M_PI / 6;
    a = std::fabs(std::fmod(a + 2 * M_PI, 2 * sector) - sector);
    const double px = r * std::cos(a) * 14, py = r * std::sin(a) * 14;
    const double s = std::sin(px * 1.3) * std::cos(py * 2.1) + std::sin(r * 30) * 0.5;
    const double ring = 0.5 + 0.5 * std::cos(r * 40);
    return hsv(0.08 + s * 0.25 + r, 0.85, 0.55 + 0.45 * ring);
}

Colour quilt(double u, double v, int variant) {
    if (variant == 0) {
        // Triangles: each square cell is split along a diagonal chosen per cell.
        const int n = 8;
        const int cx = int(u * n), cy = int(v * n);
        const double fx = u * n - cx, fy = v * n - cy;
        const unsigned h = unsigned(cx * 73856093u ^ cy * 19349663u);
        const bool flip = (h >> 3) & 1;
        const bool upper = flip ? (fx > fy) : (fx + fy < 1);
        const double hue = ((h >> (upper ? 5 : 11)) % 360) / 360.0;
        const double edge =
            std::min({fx, fy, 1 - fx, 1 - fy, std::fabs(flip ? fx - fy : fx + fy - 1)});
        Colour c = hsv(hue, 0.65, 0.95);
        return edge < 0.03 ? Colour{1, 1, 1} : c;
    }
    // Honeycomb with a warm-to-cool gradient.
    const double size = 0.07;
    const double qx = u / (size * std::sqrt(3.0)), qy = v / (size * 1.5);
    int row = int(std::floor(qy));
    double best = 1e9;
    double bx = 0, by = 0;
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = int(std::floor(qx)) - 1; c <= int(std::floor(qx)) + 1; ++c) {
            const double hx = (c + (r & 1 ? 0.5 : 0.0)) * size * std::sqrt(3.0);
            const double hy = r * size * 1.5;
            const double d = (u - hx) * (u - hx) + (v - hy) * (v - hy);
            if (d < best) {
                best = d;
                bx = hx;
                by = hy;
            }
        }
    const double d = std::sqrt(best) / size;
    const double hue = 0.08 + 0.5 * (bx + by) / 2 + 0.03 * std::sin(bx * 40);
    const Colour c = hsv(hue, 0.8, 0.95 - 0.3 * d);
    return d > 0.86 ? hex(0x3B2A1A) : c;
}

Colour truchet(double u, double v, int variant) {
    const int n = variant ? 10 : 7;
    const int cx = int(u * n), cy = int(v * n);
    double fx = u * n - cx, fy = v * n - cy;
    const unsigned h = unsigned((cx * 2654435761u) ^ (cy * 40503u) ^ 0x5bd1e995u);
    if ((h >> 7) & 1) fx = 1 - fx;
    const double d1 = std::fabs(std::hypot(fx, fy) - 0.5);
    const double d2 = std::fabs(std::hypot(1 - fx, 1 - fy) - 0.5);
    const double d = std::min(d1, d2);
    const double band = variant ? 0.16 : 0.12;
    const Colour base = hsv(variant ? 0.58 + u * 0.2 : 0.95 - v * 0.2, 0.5, 0.98);
    if (d < band) {
        const Colour stripe = hsv(variant ? 0.08 + v * 0.1 : 0.5 + u * 0.3, 0.85, 0.9 - d * 2);
        return d > band - 0.025 ? Colour{0.15, 0.15, 0.2} : stripe;
    }
    return base;
}

// Fields are sampled twice a pixel at the large size (on a diagonal, which keeps thin edges
// smooth); the normal picture is the large one averaged down, so both show the same image.
Pixels renderField(const Field& field, int variant, int scale) {
    const int size = int(kSide) * 2;
    Pixels p(size, size, 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Colour a = field((x + 0.25) / size, (y + 0.25) / size, variant);
            const Colour b = field((x + 0.75) / size, (y + 0.75) / size, variant);
            std::uint8_t* d = p.at(x, y);
            d[0] = std::uint8_t(std::clamp((a.r + b.r) / 2, 0.0, 1.0) * 255 + 0.5);
            d[1] = std::uint8_t(std::clamp((a.g + b.g) / 2, 0.0, 1.0) * 255 + 0.5);
            d[2] = std::uint8_t(std::clamp((a.b + b.b) / 2, 0.0, 1.0) * 255 + 0.5);
        }
    return scale == 2 ? p : downscale(p, 2);
}

struct Recipe {
    Vector vector;
    Field field;
    int variant;
};

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> list = {
        {mountains, nullptr, 0},    {nullptr, mandelbrot, 0},   {oceanSunset, nullptr, 1},
        {nullptr, stainedGlass, 0}, {nightVillage, nullptr, 0}, {balloons, nullptr, 0},
        {nullptr, quilt, 0},        {forest, nullptr, 1},       {nullptr, julia, 0},
        {skyline, nullptr, 0},      {meadow, nullptr, 0},       {nullptr, plasma, 1},
        {space, nullptr, 0},        {lighthouse, nullptr, 0},   {nullptr, truchet, 0},
        {rainbow, nullptr, 1},      {tree, nullptr, 1},         {nullptr, mandelbrot, 1},
        {meadow, nullptr, 1},       {mountains, nullptr, 1},    {nullptr, quilt, 1},
        {oceanSunset, nullptr, 0},  {space, nullptr, 1},        {nullptr, stainedGlass, 1},
    };
    return list;
}

}  // namespace

Pixels builtinPicture(int number, int scale) {
    const Recipe& r = recipes()[std::size_t(number - 1) % recipes().size()];
    if (r.field) return renderField(r.field, r.variant, scale);
    Canvas canvas{int(kSide), int(kSide), scale};
    Random rnd(0x5EED0000u + std::uint64_t(number) * 7919u);
    r.vector(canvas.cr(), rnd, r.variant);
    return canvas.rgb();
}

}  // namespace assets

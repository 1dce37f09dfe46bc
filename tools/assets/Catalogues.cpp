// The shipped catalogues (record text, protected) and the fallback more-games list with
// its icons.
#include "Resources.h"

#include <cmath>

namespace assets {

namespace {

// slug appears in both the icon's file name and the link, so it must suit both. from and to are
// the RGB ends of the icon's gradient.
struct Game {
    const char* name;
    const char* slug;
    std::uint32_t from, to;
};

// The position in this table also selects the drawing in emblem, so reordering the rows means
// reordering its cases too.
const Game kGames[] = {
    {"Marble Garden", "marble-garden", 0x43CEA2, 0x185A9D},
    {"Star Hopper", "star-hopper", 0x654EA3, 0xEAAFC8},
    {"Word Orchard", "word-orchard", 0xF7971E, 0xFFD200},
    {"Paper Boats", "paper-boats", 0x36D1DC, 0x5B86E5},
};
// Must match the number of rows above; the writing loop uses it as its bound.
constexpr int kGameCount = 4;

// The package line as the catalogue writer lays it out: a tab, then the keys in order.
const char* kBuiltinRecord = "\tid=1,name=builtin,count=24,version=1,price=0,location=memory,url=";

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Draws in the 64 x 64 space of gameIcon. An index other than 0, 1 or 2 gets the boat.
void emblem(cairo_t* cr, int index) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    switch (index) {
        case 0:
            // Three balls, the middle one raised: centres (20, 38), (32, 24) and (44, 38).
            for (int k = 0; k < 3; ++k) {
                cairo_new_path(cr);
                cairo_arc(cr, 20 + k * 12, 38 - (k % 2) * 14, 9, 0, 2 * M_PI);
                cairo_fill(cr);
            }
            break;
        case 1: {
            // Ten corners 36 degrees apart, alternating between radius 21 and 9, make a
            // five-pointed star. The first is the top point, at (32, 12).
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? 9 : 21;
                const double x = 32 + r * std::cos(a), y = 33 + r * std::sin(a);
                if (i == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        }
        case 2: {
            roundedRect(cr, 14, 14, 36, 36, 6);
            cairo_fill(cr);
            TextStyle t;
            t.size = 28;
            t.fill = hex(0xC86B00);
            drawText(cr, "W", 32, 32, t);
            break;
        }
        default:
            cairo_move_to(cr, 10, 38);
            cairo_line_to(cr, 54, 38);
            cairo_line_to(cr, 44, 48);
            cairo_line_to(cr, 20, 48);
            cairo_close_path(cr);
            cairo_move_to(cr, 30, 36);
            cairo_line_to(cr, 30, 12);
            cairo_line_to(cr, 46, 36);
            cairo_close_path(cr);
            cairo_fill(cr);
    }
}

}  // namespace

// index must be within kGames; it is not checked.
Pixels gameIcon(int index, int scale) {
    const Game& g = kGames[index];
    Canvas canvas(64, 64, scale);
    cairo_t* cr = canvas.cr();
    // The tile's rounded corners leave part of the square uncovered, and JPEG has no transparency,
    // so the whole square gets a background first.
    cairo_rectangle(cr, 0, 0, 64, 64);
    setColour(cr, hex(0xFFF8EC));
    cairo_fill(cr);
    roundedRect(cr, 3, 3, 58, 58, 13);
    // The gradient runs from the top left to the bottom right corner. Creating it leaves the
    // current path alone, so the rounded square is still there to fill.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 64, 64);
    const Colour a = hex(g.from), b = hex(g.to);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    emblem(cr, index);
    return canvas.rgb();
}

// Both package files are made from the same text. The games list is built up in the loop, with the
// icons written along the way, and is protected only once its closing brace is in place.
void writeCatalogues(Output& out) {
    const std::string package =
        std::string("Info{\nversion=1\n}\nPackage{\n") + kBuiltinRecord + "\n}\n";
    out.writeBoth("package.txt.cpt", protect(text(package)));
    out.writeBoth("Info/remotepackage.txt.cpt", protect(text(package)));

    std::string games = "Info{\nversion=1,random=0\n}\nGames{\n";
    for (int i = 0; i < kGameCount; ++i) {
        // One name serves the list entry and both scales, for example more_star-hopper.jpg, so the
        // list need not mention the scale.
        const std::string icon = "more_" + std::string(kGames[i].slug) + ".jpg";
        games += "icon=" + icon + ",name=" + kGames[i].name + ",url=https://games.example.com/" +
                 kGames[i].slug + "\n";
        for (int scale = 1; scale <= 2; ++scale)
            out.write(scale, icon, encodeJpeg(gameIcon(i, scale)));
    }
    games += "}\n";
    out.writeBoth("zzz.txt.cpt", protect(text(games)));
}

}  // namespace assets

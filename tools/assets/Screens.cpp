// Mock-ups of the scenes, built from the real resources at the positions the scenes use,
// so the contact sheet shows how the pieces look together.
#include "Atlas.h"
#include "Resources.h"

#include <cmath>
#include <cstring>

namespace assets {

namespace {

// Scene size in design units. Pixel sizes are these times the scale, and place() also uses kH to
// turn y-up positions into rows counted from the top.
constexpr int kW = 320, kH = 480;

// One scene being painted: each call draws over what is already in m_pixels, so the order of calls
// is the stacking order. It keeps only a reference to the atlas, which must outlive it.
class Screen {
public:
    Screen(const Atlas& atlas, int scale, const Pixels& back)
        : m_atlas(atlas), m_scale(scale), m_pixels(kW * scale, kH * scale, 4) {
        // The backdrop goes through place() too, centred, so it should measure 320 x 480 times the
        // scale to cover the scene exactly.
        place(back, 160, 240);
    }

    // Cuts a frame out of the texture row by row, at 4 bytes a pixel, because texture rows run on
    // past the frame. The name must match in full, including ".png". An unknown name gives a 1 x 1
    // picture, so the mock-up is still completed.
    Pixels frame(const std::string& name) const {
        for (const auto& f : m_atlas.frames)
            if (f.name == name) {
                Pixels p(f.width, f.height, 4);
                for (int y = 0; y < f.height; ++y)
                    std::memcpy(p.at(0, y), m_atlas.texture.at(f.x, f.y + y),
                                std::size_t(f.width) * 4);
                return p;
            }
        return Pixels(1, 1, 4);
    }

    // Draws a picture with its anchor at design point (x, y), y up, scaled by `zoom`.
    void place(const Pixels& src, double x, double y, double zoom = 1, double ax = 0.5,
               double ay = 0.5) {
        // The copy below moves 4 bytes per pixel, so it works on this four-channel version and not
        // on `src`.
        const Pixels s = withAlpha(src);
        const double w = s.width * zoom, h = s.height * zoom;
        // The anchor is a share of the picture, `ay` counted from its bottom. At scale 2, a 100 x
        // 40 pixel picture centred on (160, 360) gets left = 320 - 50 = 270 and top = 240 - 20 =
        // 220.
        const double left = x * m_scale - w * ax, top = (kH - y) * m_scale - h * (1 - ay);
        Pixels scaled(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))), 4);
        // Nearest-pixel scaling: each target pixel is divided by `zoom` to find its source, so
        // `zoom` must be above 0.
        for (int j = 0; j < scaled.height; ++j)
            for (int i = 0; i < scaled.width; ++i)
                std::memcpy(scaled.at(i, j),
                            s.at(std::min(s.width - 1, int(i / zoom)),
                                 std::min(s.height - 1, int(j / zoom))),
                            4);
        blit(m_pixels, scaled, int(std::lround(left)), int(std::lround(top)));
    }

    // With `ax` = 0 the left edge is pinned at x, as used for left-aligned captions; the picture
    // stays centred vertically.
    void sprite(const std::string& name, double x, double y, double zoom = 1, double ax = 0.5) {
        place(frame(name + ".png"), x, y, zoom, ax);
    }

    // A character-map label centred on (x, y): cells from a digit strip starting at ".".
    void label(const std::string& text, const Pixels& strip, int cell, double x, double y) {
        const int cw = cell * m_scale;
        // `cell` must be the width the strip was made with, or the slices cut across characters.
        Pixels line(int(text.size()) * cw, strip.height, 4);
        for (std::size_t k = 0; k < text.size(); ++k) {
            // Follows ASCII order: '.' is cell 0, '/' is 1, and '0' to '9' are 2 to 11. Other
            // characters are skipped but still take up a cell.
            const int index = text[k] - '.';
            if (index < 0 || index > 11) continue;
            for (int j = 0; j < strip.height; ++j)
                std::memcpy(line.at(int(k) * cw, j), strip.at(index * cw, j), std::size_t(cw) * 4);
        }
        place(line, x, y);
    }

    // Lays one even layer over everything drawn so far, so call it before placing what should
    // stand out in front.
    void dim() {
        Pixels layer(kW * m_scale, kH * m_scale, 4);
        for (std::size_t i = 0; i < layer.data.size(); i += 4) {
            layer.data[i] = layer.data[i + 1] = layer.data[i + 2] = 64;
            layer.data[i + 3] = 64;
        }
        blit(m_pixels, layer, 0, 0);
    }

    const Pixels& pixels() const { return m_pixels; }

private:
    const Atlas& m_atlas;
    int m_scale;
    Pixels m_pixels;
};

}  // namespace

// Returns eight scenes in the order menu, options, mode, level, play, packages, shop, preview.
// push_back() copies the pixels, so a Screen can still be used after it was added.
std::vector<Pixels> mockScreens(const Atlas& atlas, int scale) {
    std::vector<Pixels> screens;
    const Pixels choose = background("choose", scale);
    // The cell widths 10 and 9 must match those passed to label() with each strip.
    const Pixels digits1 = digitStrip(10, 20, scale), digits3 = digitStrip(9, 18, scale);

    Screen menu(atlas, scale, background("main", scale));
    menu.sprite("main_title", 160, 360);
    menu.sprite("main_Play1", 160, 170);
    menu.sprite("main_Options1", 60, 40);
    menu.sprite("main_More1", 240, 36);
    menu.sprite("ad1", 160, 456);
    screens.push_back(menu.pixels());

    // The dialog opens over the finished menu, so the menu must be complete by this point.
    Screen options(atlas, scale, menu.pixels());
    options.dim();
    const Pixels dialog = options.frame("optiondialog.png");
    // Back to design units, because the positions below are given from the dialog's lower left
    // corner. For a 280 x 200 dialog, 242 across and 150 up become x = 160 - 140 + 242 = 262 and y
    // = 240 - 100 + 150 = 290.
    const double W = dialog.width / double(scale), H = dialog.height / double(scale);
    options.place(dialog, 160, 240);
    options.sprite("option_choose", 160 - W / 2 + 242, 240 - H / 2 + 150);
    options.sprite("option_choose", 160 - W / 2 + 242, 240 - H / 2 + 105);
    options.sprite("Ok1", 160, 240 + 40 - H / 2);
    screens.push_back(options.pixels());

    Screen mode(atlas, scale, choose);
    mode.sprite("exit1", 305, 465);
    // Two positions per mode: for m = 1, entry 2 places "mode2_11" and entry 3 places "mode_21".
    const double at[8][2] = {{150, 390}, {80, 380}, {170, 285}, {240, 290},
                             {140, 200}, {70, 200}, {170, 100}, {230, 110}};
    for (int m = 0; m < 4; ++m) {
        mode.sprite("mode" + std::to_string(m + 1) + "_11", at[2 * m][0], at[2 * m][1]);
        mode.sprite("mode_" + std::to_string(m + 1) + "1", at[2 * m + 1][0], at[2 * m + 1][1]);
    }
    mode.sprite("mode_Packages1", 160, 28);
    screens.push_back(mode.pixels());

    Screen level(atlas, scale, choose);
    level.sprite("exit1", 305, 465);
    // Centres fall at -53, 160 and 373. At two thirds of 300 units each picture is 200 wide, so
    // the outer two show only a strip of 47 at the screen's edges.
    for (int i = 0; i < 3; ++i)
        level.place(cachedPicture(i + 1, scale), 160 - 213 + i * 213, 350, 2.0 / 3);
    level.sprite("co_frame", 160, 350, 2.0 / 3);
    level.sprite("Start1", 160, 85);
    level.sprite("BestRecord", 50, 230, 1, 0);
    level.label("0.01.05/23", digits3, 9, 190, 228);
    level.sprite("ChoiceSize", 50, 190, 1, 0);
    level.label("16", digits3, 9, 180, 188);
    level.sprite("progressbar1", 160, 165);
    level.place(level.frame("progressbar2.png"), 60, 165, 1, 0);
    // One third along a track of 200 that starts at x = 60, where the left edge of the bar above
    // is pinned. The 3.0 keeps the division from dropping the fraction.
    level.sprite("progressmark1", 160 - 100 + 200 / 3.0, 165);
    level.sprite("sn1", 160, 145);
    level.sprite("option_choose", 248, 145, 0.7);
    screens.push_back(level.pixels());

    Screen play(atlas, scale, background("play", scale));
    play.place(cachedPicture(5, scale), 160, 240);
    // Goes on after the picture so that the frame lies over its edges.
    play.sprite("co_frame", 160, 240);
    play.sprite("bar", 160, 467);
    play.sprite("moves", 120, 465);
    play.label("12", digits1, 10, 170, 465);
    play.sprite("time", 220, 465);
    play.label("0.01.23", digits1, 10, 275, 465);
    play.sprite("home1", 15, 465);
    play.sprite("rearrange1", 45, 465);
    play.sprite("preview1", 75, 465);
    play.sprite("edges1", 75, 420);
    play.sprite("sort1", 105, 420);
    play.sprite("rotatetips", 160, 445);
    play.sprite("GreatJob", 160, 430);
    play.sprite("NewRecord", 260, 425);
    play.sprite("Save1", 75, 67);
    play.sprite("Next1", 245, 67);
    screens.push_back(play.pixels());

    Screen packages(atlas, scale, choose);
    packages.sprite("exit1", 305, 465);
    for (int s = 0; s < 2; ++s) {
        const double x = 53 + s * 106, y = 460 - 57;
        packages.sprite("packageframe", x, y);
        if (s == 0)
            packages.sprite("More Puzzles", x, y);
        else
            packages.place(packageThumb(scale), x, y, 0.75);
    }
    Screen shop(atlas, scale, choose);
    shop.sprite("exit1", 305, 465);
    {
        // The cards below are 106 apart and show three states: downloaded, in progress and ready
        // to download. Heights inside a card count from 80 below its centre, so "Downloaded" sits
        // at 368 - 80 + 20 = 308.
        const double x = 53, y = 450 - 82;
        shop.sprite("packageframe2", x, y);
        shop.place(packageInfo(scale), x, y - 80 + 85);
        shop.sprite("Downloaded", x, y - 80 + 20);
        shop.sprite("Preview", x - 52 + 84, y - 80 + 46);
        shop.sprite("packageframe2", x + 106, y);
        shop.place(packageInfo(scale), x + 106, y - 80 + 85);
        shop.sprite("frameprogrossbar1", x + 106, y - 80 + 31);
        shop.place(shop.frame("frameprogrossbar2.png"), x + 106 - 45, y - 80 + 31, 1, 0);
        shop.sprite("packageframe2", x + 212, y);
        shop.place(packageInfo(scale), x + 212, y - 80 + 85);
        shop.sprite("SDownload1", x + 212, y - 80 + 18);
    }
    screens.push_back(packages.pixels());
    screens.push_back(shop.pixels());

    Screen preview(atlas, scale, choose);
    preview.sprite("exit1", 305, 465);
    const double cards[4][2] = {{80, 350}, {240, 350}, {80, 190}, {240, 190}};
    for (int k = 0; k < 4; ++k) {
        preview.sprite("packageframe3", cards[k][0], cards[k][1]);
        // The four cards take pictures 5 to 8, from the cache that the play and level scenes use
        // too.
        preview.place(downscale(cachedPicture(k + 5, scale), 2), cards[k][0], cards[k][1]);
    }
    preview.sprite("nextpage", 160, 70);
    screens.push_back(preview.pixels());
    return screens;
}

}  // namespace assets

// A single picture of everything the tool draws, for people to look at.
#include "Atlas.h"
#include "Resources.h"
#include "ServerPictures.h"
#include "plat/system/AtomicFile.h"

#include <algorithm>

namespace assets {

namespace {

// Squares are counted from the rectangle's own corner, not the sheet's. With cell 8, x = 9 and y =
// 3 give 1 + 0, an odd sum and so a dark square. Nothing is clipped here, so the rectangle must
// lie inside the sheet.
void checker(Pixels& sheet, int x0, int y0, int w, int h, int cell) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool dark = ((x / cell) + (y / cell)) % 2;
            std::uint8_t* d = sheet.at(x0 + x, y0 + y);
            d[0] = d[1] = d[2] = dark ? 150 : 190;
            d[3] = 255;
        }
}

void fill(Pixels& sheet, int x0, int y0, int w, int h, std::uint8_t grey) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* d = sheet.at(x0 + x, y0 + y);
            d[0] = d[1] = d[2] = grey;
            d[3] = 255;
        }
}

// Cuts the centre piece of a 3 x 3 grid the way the jigsaw does: top and right tabs out
// (type 1), bottom and left in (type 2), corner cells cleared.
Pixels demoPiece(const Pixels& picture, const Pixels& m) {
    const int c = m.width, h = c / 2;
    Pixels layer(3 * c, 3 * c, 4);
    for (int y = 0; y < 3 * c; ++y)
        for (int x = 0; x < 3 * c; ++x) {
            // Nearest-pixel sampling spreads the whole picture over the 3 x 3 layer; as x stays
            // below 3 * c, the index stays below the picture's width.
            const std::uint8_t* s =
                picture.at(x * picture.width / (3 * c), y * picture.height / (3 * c));
            std::uint8_t* d = layer.at(x, y);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 255;
        }
    // Only a pixel that is still fully opaque takes a new alpha. Where two stamps overlap, the
    // first one that lowered the pixel wins and a later one cannot make it opaque again.
    auto stamp = [&](int tx, int ty, int value) {
        std::uint8_t* a = layer.at(tx, ty) + 3;
        if (*a == 255) *a = std::uint8_t(value);
    };
    auto M = [&](int u, int v) { return int(m.at(u, v)[3]); };
    for (int v = 0; v < c; ++v)
        for (int u = 0; u < c; ++u) {
            // The mask's middle row lands on the cell's edge: for c = 100, v = 50 goes to row 100,
            // so the tab rises into rows 50 to 99. The side stamps are the same mask turned by a
            // quarter.
            stamp(c + u, c - h + v, M(u, v));                // top, type 1
            stamp(2 * c - h + c - 1 - v, c + u, M(u, v));    // right, type 1
            // Inverting the alpha turns the tab into a notch in the piece's own cell and clears
            // the half that lies beyond the edge.
            stamp(c + u, 2 * c - h + v, 255 - M(u, v));      // bottom, type 2
            stamp(c - h + c - 1 - v, c + u, 255 - M(u, v));  // left, type 2
        }
    // The stamps run only along the middle cell's sides, so the four corner cells would otherwise
    // stay opaque.
    for (int k = 0; k < 4; ++k) {
        const int cx = (k % 2) * 2 * c, cy = (k / 2) * 2 * c;
        for (int y = 0; y < c; ++y)
            for (int x = 0; x < c; ++x) layer.at(cx + x, cy + y)[3] = 0;
    }
    // For c = 100 this keeps pixels 51 to 248 each way. The outer halves of the side cells were
    // never stamped and are still opaque, so the crop has to leave them out.
    const int side = 2 * (c - 1), x0 = c - h + 1;
    Pixels piece(side, side, 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) std::copy_n(layer.at(x0 + x, x0 + y), 4, piece.at(x, y));
    return piece;
}

}  // namespace

bool writeContactSheet(const std::string& path, int scale) {
    preparePictures(scale);
    const Atlas atlas = buildAtlas(scale);
    const int gap = 10 * scale;
    const int thumb = 150 * scale;
    // The sheet holds eight thumbnails across or the atlas, whichever is wider; at scale 1 that is
    // at least 8 * 160 + 20 = 1300 pixels.
    const int width = std::max(atlas.texture.width, 8 * (thumb + gap)) + 2 * gap;
    const int bgW = 160 * scale, bgH = 240 * scale;
    const int maskRow = 300 * scale;
    const std::vector<Pixels> screens = mockScreens(atlas, scale);
    const int screenW = 320 * scale, screenH = 480 * scale;
    // At the least width this gives 1290 / 330 = 3 screens a row, so the division below never
    // meets a zero. Seven screens then take (7 + 2) / 3 = 3 rows.
    const int perRow = (width - gap) / (screenW + gap);
    const int screenRows = int(screens.size() + perRow - 1) / perRow;
    // These terms follow the strips below in order. A strip that changes its step in y must change
    // its term here too, or the last rows run off the sheet.
    const int height = gap + atlas.texture.height + gap + bgH + gap + 3 * (thumb + gap) + maskRow +
                       gap + 80 * scale + gap + screenRows * (screenH + gap);
    Pixels sheet(width, height, 4);
    fill(sheet, 0, 0, width, height, 60);

    int y = gap;
    checker(sheet, gap, y, atlas.texture.width, atlas.texture.height, 8 * scale);
    blit(sheet, atlas.texture, gap, y);
    y += atlas.texture.height + gap;

    const char* backgrounds[4] = {"main", "choose", "play", "splash"};
    for (int i = 0; i < 4; ++i)
        blit(sheet, withAlpha(downscale(background(backgrounds[i], scale), 2)),
             gap + i * (bgW + gap), y);
    const Pixels digits1 = digitStrip(10, 20, scale), digits3 = digitStrip(9, 18, scale);
    const int dx = gap + 4 * (bgW + gap);
    // The panel is sized by the larger strip for both, with a gap above, between and below them.
    fill(sheet, dx, y, digits1.width + 2 * gap, 2 * digits1.height + 3 * gap, 120);
    blit(sheet, digits1, dx + gap, y + gap);
    blit(sheet, digits3, dx + gap, y + 2 * gap + digits1.height);
    y += bgH + gap;

    // The height leaves room for three rows of eight, so at most 24 pictures fit.
    for (int i = 0; i < kBuiltinPictures; ++i)
        blit(sheet, withAlpha(downscale(cachedPicture(i + 1, scale), 2)),
             gap + (i % 8) * (thumb + gap), y + (i / 8) * (thumb + gap));
    y += 3 * (thumb + gap);

    int x = gap;
    // Here n is both the pieces per side and the picture number. At scale 1 the tallest column, n
    // = 3, takes 100 + 5 + 198 = 303 pixels, which maskRow and the gap after it hold.
    for (int n = 3; n <= 6; ++n) {
        const Pixels m = mask(maskCell(n, scale, false));
        fill(sheet, x, y, m.width, m.height, 25);
        blit(sheet, m, x, y);
        const Pixels piece = demoPiece(cachedPicture(n, scale), m);
        blit(sheet, piece, x, y + m.height + gap / 2);
        x += std::max(m.width, piece.width) + gap;
    }
    y += maskRow + gap;

    x = gap;
    blit(sheet, withAlpha(packageThumb(scale)), x, y);
    x += 100 * scale + gap;
    blit(sheet, withAlpha(packageInfo(scale)), x, y);
    x += 100 * scale + gap;
    for (int i = 0; i < 4; ++i, x += 64 * scale + gap)
        blit(sheet, withAlpha(gameIcon(i, scale)), x, y);
    y += 80 * scale + gap;

    for (std::size_t i = 0; i < screens.size(); ++i)
        blit(sheet, screens[i], gap + int(i % perRow) * (screenW + gap),
             y + int(i / perRow) * (screenH + gap));

    // An encoder failure gives empty bytes, and the test comes first so that no empty file
    // replaces an earlier sheet.
    const Bytes png = encodePng(sheet);
    return !png.empty() && plat::writeFileAtomically(path, png.data(), png.size());
}

bool writePictureSheet(const std::string& path, int scale) {
    // The level settings show a picture at two thirds of its size: 200 x 200 design units.
    constexpr int kShown = 200, kGap = 8, kColumns = 8;
    preparePictures(scale);
    // Each entry is one block that starts on a new line: the built-in pictures first, then one
    // block for each server package.
    std::vector<std::vector<Pixels>> rows(1);
    for (int i = 0; i < kBuiltinPictures; ++i) rows[0].push_back(cachedPicture(i + 1, scale));
    for (const ServerPackage& p : serverPackages()) {
        rows.emplace_back();
        for (int i = 0; i < p.count; ++i) rows.back().push_back(p.picture(i + 1, scale));
    }
    int lines = 0;
    for (const auto& r : rows) lines += int(r.size() + kColumns - 1) / kColumns;
    const int cell = kShown + kGap;
    Canvas canvas(kGap + kColumns * cell, kGap + lines * cell + int(rows.size()) * kGap, scale);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, canvas.width(), canvas.height());
    setColour(cr, hex(0x3C3C3C));
    cairo_fill(cr);
    int y = kGap;
    for (const auto& r : rows) {
        for (std::size_t i = 0; i < r.size(); ++i)
            paintPicture(cr, r[i], kGap + int(i % kColumns) * cell, y + int(i / kColumns) * cell,
                         kShown, kShown);
        // The division must come before the multiplication to round up to whole lines: 12 pictures
        // give 19 / 8 = 2 lines, or 416 units. The extra gap matches the one per block in the
        // canvas height.
        y += int(r.size() + kColumns - 1) / kColumns * cell + kGap;
    }
    const Bytes png = encodePng(canvas.rgb());
    return !png.empty() && plat::writeFileAtomically(path, png.data(), png.size());
}

}  // namespace assets

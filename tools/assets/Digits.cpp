#include "Resources.h"

namespace assets {

// Glyphs ".", "/", "0" .. "9": consecutive character codes 46 .. 57, one cell each.
Pixels digitStrip(int cellWidth, int cellHeight, int scale) {
    static const char kGlyphs[] = "./0123456789";
    Canvas canvas(cellWidth * 12, cellHeight, scale);
    cairo_t* cr = canvas.cr();
    TextStyle style;
    style.size = cellHeight * 0.86;
    style.fill = Colour{1, 1, 1, 1};
    style.outline = hex(0x1D2B44, 0.95);
    style.outlineWidth = cellHeight * 0.07;
    for (int i = 0; i < 12; ++i) {
        const std::string glyph(1, kGlyphs[i]);
        // Narrow the glyph so the outline stays inside its cell.
        const double w = textWidth(cr, glyph, style);
        const double room = cellWidth - 2 * style.outlineWidth - 0.5;
        cairo_save(cr);
        const double cx = cellWidth * (i + 0.5);
        cairo_translate(cr, cx, 0);
        if (w > room) cairo_scale(cr, room / w, 1);
        drawText(cr, glyph, 0, cellHeight * 0.52, style);
        cairo_restore(cr);
    }
    return canvas.rgba();
}

void writeDigits(Output& out) {
    for (int scale = 1; scale <= 2; ++scale) {
        out.write(scale, "digit1.png", encodePng(digitStrip(10, 20, scale)));
        out.write(scale, "digit3.png", encodePng(digitStrip(9, 18, scale)));
    }
}

}  // namespace assets

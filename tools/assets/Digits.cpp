/*
 * Draws white, dark-outlined glyphs into a row of twelve equal cells and writes the strip as PNG
 * in two cell sizes at both scales, measuring each glyph first so that it can be fitted to its
 * cell.
 */
#include "Resources.h"

namespace assets {

// Glyphs ".", "/", "0" .. "9": consecutive character codes 46 .. 57, one cell each.
Pixels digitStrip(int cellWidth, int cellHeight, int scale) {
    // The index is the character code less 46, so "7" (55) sits in cell 9; reordering the string
    // breaks that.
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
        // Centre the ink, not the advance, and narrow wide glyphs, so the outline stays
        // inside the cell.
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, style.size);
        cairo_text_extents_t te;
        cairo_text_extents(cr, glyph.c_str(), &te);
        // A 10 x 20 cell has a 1.4 outline and leaves 6.2 for the ink. Narrower glyphs keep their
        // shape.
        const double room = cellWidth - 2 * style.outlineWidth - 1.0;
        const double squeeze = te.width > room ? room / te.width : 1.0;
        const double advance = textWidth(cr, glyph, style);
        const double inkCentre = te.x_bearing + te.width / 2;
        cairo_save(cr);
        // Cairo applies the last transform first: the ink is centred on zero, squeezed about that
        // point, then moved to the middle of its cell.
        cairo_translate(cr, cellWidth * (i + 0.5), 0);
        cairo_scale(cr, squeeze, 1);
        cairo_translate(cr, advance / 2 - inkCentre, 0);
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

#include "MaskShape.h"

#include "Tabs.h"

namespace assets {

// The jigsaw cuts a picture of side n * (300 * scale / n) into cells of 300 * scale / n
// pixels; extra-large screens double every layer and so the cell.
int maskCell(int pieces, int scale, bool extraLarge) {
    return (300 * scale / pieces) * (extraLarge ? 2 : 1);
}

// One cell square for the top side of a piece whose edge bulges out: the lower half is the
// piece's own cell (opaque), the upper half belongs to the neighbour above and is opaque
// only inside the tab. The tab reaches about 0.32 cells up, well inside rows 1 .. c/2 - 1.
Pixels mask(int cell) {
    const int h = cell / 2;
    Canvas canvas(cell, cell, 1);
    cairo_t* cr = canvas.cr();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_move_to(cr, 0, h);
    tabEdge(cr, 0, h, cell, h, +1);
    cairo_line_to(cr, cell, cell);
    cairo_line_to(cr, 0, cell);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    Pixels p = canvas.rgba();
    // Colour carries nothing; keep it white where the alpha is 0 too.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.at(x, y)[0] = p.at(x, y)[1] = p.at(x, y)[2] = 255;
    return p;
}

}  // namespace assets

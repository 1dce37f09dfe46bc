#pragma once

#include <cairo.h>

namespace assets {

// How far the classic tab reaches beyond its edge, as a fraction of the edge length.
constexpr double kTabDepth = 0.33;

// Continues the current path along one edge of a piece from (x0, y0) to (x1, y1), with a
// tab bulging to the left of the direction of travel (outwards for a clockwise outline in
// a y-down space) when `bulge` is +1, an indent when -1, a straight line when 0.
void tabEdge(cairo_t* cr, double x0, double y0, double x1, double y1, int bulge);

// Closed outline of a square piece at (x, y) of side `size`; sides are bulges for the
// top, right, bottom and left edges (+1 tab, -1 indent, 0 straight).
void piecePath(cairo_t* cr, double x, double y, double size, const int sides[4]);

}  // namespace assets

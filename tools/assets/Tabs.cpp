#include "Tabs.h"

#include <cmath>

namespace assets {

void tabEdge(cairo_t* cr, double x0, double y0, double x1, double y1, int bulge) {
    if (bulge == 0) {
        cairo_line_to(cr, x1, y1);
        return;
    }
    const double ux = x1 - x0, uy = y1 - y0;  // along the edge, full length
    // Left of the direction of travel in a y-down space is (uy, -ux).
    const double nx = uy * bulge, ny = -ux * bulge;
    auto pt = [&](double t, double d, double& px, double& py) {
        px = x0 + ux * t + nx * d;
        py = y0 + uy * t + ny * d;
    };
    // Knob: a circle whose foot meets a pinched neck; the neck ends sit on the circle,
    // 35 degrees either side of the point nearest the edge, so the outline has no kinks.
    const double dc = 0.185, r = 0.145, beta = 35 * M_PI / 180;
    const double sb = std::sin(beta), cb = std::cos(beta);
    const double k = 0.045;
    double ax, ay, bx, by, cx, cy;
    pt(0.36, 0, ax, ay);
    cairo_line_to(cr, ax, ay);
    pt(0.425, 0, ax, ay);
    pt(0.5 - r * sb + k * cb, dc - r * cb - k * sb, bx, by);
    pt(0.5 - r * sb, dc - r * cb, cx, cy);
    cairo_curve_to(cr, ax, ay, bx, by, cx, cy);
    double ccx, ccy, ex, ey;
    pt(0.5, dc, ccx, ccy);
    pt(0.5 + r * sb, dc - r * cb, ex, ey);
    const double start = std::atan2(cy - ccy, cx - ccx);
    const double end = std::atan2(ey - ccy, ex - ccx);
    const double radius = r * std::hypot(ux, uy);
    // The knob turns away from the piece: clockwise for a tab in a y-down space.
    if (bulge > 0) {
        double e = end;
        while (e < start) e += 2 * M_PI;
        cairo_arc(cr, ccx, ccy, radius, start, e);
    } else {
        double e = end;
        while (e > start) e -= 2 * M_PI;
        cairo_arc_negative(cr, ccx, ccy, radius, start, e);
    }
    pt(0.5 + r * sb - k * cb, dc - r * cb - k * sb, ax, ay);
    pt(0.575, 0, bx, by);
    pt(0.64, 0, cx, cy);
    cairo_curve_to(cr, ax, ay, bx, by, cx, cy);
    cairo_line_to(cr, x1, y1);
}

void piecePath(cairo_t* cr, double x, double y, double size, const int sides[4]) {
    cairo_move_to(cr, x, y);
    tabEdge(cr, x, y, x + size, y, sides[0]);
    tabEdge(cr, x + size, y, x + size, y + size, sides[1]);
    tabEdge(cr, x + size, y + size, x, y + size, sides[2]);
    tabEdge(cr, x, y + size, x, y, sides[3]);
    cairo_close_path(cr);
}

}  // namespace assets

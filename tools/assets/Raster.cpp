/*
 * Draws shapes, gradients and text through cairo and converts between cairo's packed 32-bit pixels
 * and the plain bytes of Pixels. A Canvas owns one surface and its context, and rgba() turns the
 * drawing into straight-alpha bytes that the blending, shrinking and converting functions take.
 * The drawing functions share the context's state: setColour and the text functions leave their
 * colour or font behind, and paintText and baselineFor work with whatever font was selected before
 * them.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace assets {

// 0xFF8000 gives r = 1, g = 128 / 255 = 0.502 and b = 0. Bits above the low 24 are masked off, so
// opacity comes from alpha alone.
Colour hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Colour mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Colour lighter(const Colour& c, double amount) {
    // White borrows c's alpha, so the mix changes the colour and leaves the opacity alone.
    Colour white{1, 1, 1, c.a};
    return mix(c, white, amount);
}

Colour darker(const Colour& c, double amount) {
    Colour black{0, 0, 0, c.a};
    return mix(c, black, amount);
}

// Members initialise in the order the class declares them, so the surface exists by the time
// cairo_create needs it.
Canvas::Canvas(int width, int height, int scale)
    : m_width(width),
      m_height(height),
      m_scale(scale),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
      m_cr(cairo_create(m_surface)) {
    cairo_scale(m_cr, scale, scale);
    cairo_font_options_t* options = cairo_font_options_create();
    // Outline-only hinting keeps glyph shapes identical at both scales.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // With metric hinting on, advances would round to whole device pixels and text widths would
    // differ between scales.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(m_cr, options);
    cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

Pixels Canvas::rgba() const {
    cairo_surface_flush(m_surface);
    const int w = cairo_image_surface_get_width(m_surface);
    const int h = cairo_image_surface_get_height(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const unsigned char* src = cairo_image_surface_get_data(m_surface);
    Pixels out(w, h, 4);
    for (int y = 0; y < h; ++y) {
        // Rows may be padded, so the byte stride locates them. Each pixel is a native-endian word,
        // which lets the shifts work on any byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            std::uint8_t* d = out.at(x, y);
            d[3] = std::uint8_t(a);
            if (a == 0) {
                d[0] = d[1] = d[2] = 0;
                continue;
            }
            // Cairo keeps premultiplied colour; the files hold straight alpha.
            const unsigned c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 becomes (64 * 255 + 64) /
            // 128 = 128. The cap stops a value above 255 from wrapping in the cast.
            for (int i = 0; i < 3; ++i)
                d[i] = std::uint8_t(std::min(255u, (c[i] * 255 + a / 2) / a));
        }
    }
    return out;
}

Pixels Canvas::rgb() const {
    Pixels four = rgba();
    // Blends onto black, so opaque pixels keep their colour while white at alpha 128 comes out as
    // grey 128.
    return toRgb(four, Colour{0, 0, 0, 1});
}

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Half the shorter side is the largest radius whose corners still fit: a box 7 wide and 20
    // tall asked for 5 gets 3.5.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Fills the current path and then clears it. Above y0 and below y1 the end colours simply
// continue.
void fillVertical(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
}

void glow(cairo_t* cr, double x, double y, double r, const Colour& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // Past r the gradient keeps this zero alpha, so the paint leaves pixels outside the circle as
    // they were.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

namespace {

void selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(
        cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
        style.weight == Weight::kBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

// Expects selectFont to have run. The layers go shadow, outline, fill, so later ones lie on top.
void paintText(cairo_t* cr, const std::string& text, double x, double baseline,
               const TextStyle& style) {
    if (style.shadow.a > 0) {
        cairo_move_to(cr, x, baseline + style.shadowOffset);
        cairo_text_path(cr, text.c_str());
        setColour(cr, style.shadow);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
    if (style.outline.a > 0 && style.outlineWidth > 0) {
        setColour(cr, style.outline);
        // A stroke is centred on the glyph edge and the fill then covers its inner half, so twice
        // the width leaves outlineWidth showing.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
}

// Centres the font's ascent and descent, not the ink of the given text, so labels in one font
// share a baseline. Ascent 12 and descent 4 around cy = 50 give 54, spanning 42 to 58.
double baselineFor(cairo_t* cr, double cy) {
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    return cy + (fe.ascent - fe.descent) / 2;
}

}  // namespace

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    selectFont(cr, style);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    return te.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    // Also selects the font that the next line measures and paints with.
    const double w = textWidth(cr, text, style);
    paintText(cr, text, cx - w / 2, baselineFor(cr, cy), style);
}

void drawTextLeft(cairo_t* cr, const std::string& text, double x, double cy,
                  const TextStyle& style) {
    selectFont(cr, style);
    paintText(cr, text, x, baselineFor(cr, cy), style);
}

// Parts of src that fall outside dst are skipped, so x0 and y0 may be negative.
void blit(Pixels& dst, const Pixels& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y) {
        const int ty = y0 + y;
        if (ty < 0 || ty >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            const int tx = x0 + x;
            if (tx < 0 || tx >= dst.width) continue;
            const std::uint8_t* s = src.at(x, y);
            std::uint8_t* d = dst.at(tx, ty);
            const unsigned a = src.channels == 4 ? s[3] : 255;
            for (int i = 0; i < 3; ++i)
                d[i] = std::uint8_t((s[i] * a + d[i] * (255 - a) + 127) / 255);
            if (dst.channels == 4) d[3] = std::uint8_t(a + d[3] * (255 - a) / 255);
        }
    }
}

// Left-over columns and rows are dropped: a width of 101 with factor 2 gives 50. factor must be at
// least 1.
Pixels downscale(const Pixels& src, int factor) {
    Pixels out(src.width / factor, src.height / factor, src.channels);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < src.channels; ++c) {
                unsigned sum = 0;
                for (int j = 0; j < factor; ++j)
                    for (int i = 0; i < factor; ++i)
                        sum += src.at(x * factor + i, y * factor + j)[c];
                // Half the divisor rounds to nearest: 10, 11, 11 and 11 sum to 43, and (43 + 2) /
                // 4 = 11.
                out.at(x, y)[c] = std::uint8_t((sum + factor * factor / 2) / (factor * factor));
            }
    return out;
}

Pixels toRgb(const Pixels& src, const Colour& backdrop) {
    if (src.channels == 3) return src;
    Pixels out(src.width, src.height, 3);
    const double back[3] = {backdrop.r * 255, backdrop.g * 255, backdrop.b * 255};
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const std::uint8_t* s = src.at(x, y);
            std::uint8_t* d = out.at(x, y);
            for (int i = 0; i < 3; ++i)
                d[i] = std::uint8_t(std::lround((s[i] * s[3] + back[i] * (255 - s[3])) / 255.0));
        }
    return out;
}

Pixels withAlpha(const Pixels& src) {
    if (src.channels == 4) return src;
    Pixels out(src.width, src.height, 4);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const std::uint8_t* s = src.at(x, y);
            std::uint8_t* d = out.at(x, y);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 255;
        }
    return out;
}

void paintPicture(cairo_t* cr, const Pixels& p, double x, double y, double w, double h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int j = 0; j < p.height; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(j) * stride);
        for (int i = 0; i < p.width; ++i) {
            const std::uint8_t* c = p.at(i, j);
            row[i] = 0xFF000000u | (std::uint32_t(c[0]) << 16) | (std::uint32_t(c[1]) << 8) | c[2];
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    // Scaling after the translation keeps x and y in the caller's units. A picture 600 pixels wide
    // drawn 300 wide is scaled by 0.5.
    cairo_scale(cr, w / p.width, h / p.height);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

}  // namespace assets

#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// A decoded picture: rows top first, 3 (RGB) or 4 (RGBA, straight alpha) bytes a pixel.
struct Pixels {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> data;

    Pixels() = default;
    Pixels(int w, int h, int c) : width(w), height(h), channels(c), data(std::size_t(w) * h * c) {}
    std::uint8_t* at(int x, int y) { return data.data() + (std::size_t(y) * width + x) * channels; }
    const std::uint8_t* at(int x, int y) const {
        return data.data() + (std::size_t(y) * width + x) * channels;
    }
};

struct Colour {
    double r, g, b, a = 1.0;
};

// Colour from 0xRRGGBB, with an optional alpha.
Colour hex(std::uint32_t rgb, double alpha = 1.0);
Colour mix(const Colour& a, const Colour& b, double t);
Colour lighter(const Colour& c, double amount);  // towards white
Colour darker(const Colour& c, double amount);   // towards black

// A cairo drawing surface sized in design units: user space is scaled by `scale`, so the
// same drawing code gives the normal picture at scale 1 and the large one at scale 2.
class Canvas {
public:
    Canvas(int width, int height, int scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    int width() const { return m_width; }    // design units
    int height() const { return m_height; }  // design units
    int scale() const { return m_scale; }

    // Straight-alpha RGBA, or RGB with alpha dropped (for opaque pictures).
    Pixels rgba() const;
    Pixels rgb() const;

private:
    int m_width, m_height, m_scale;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

void setColour(cairo_t* cr, const Colour& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Vertical linear gradient from top colour to bottom colour over [y0, y1].
void fillVertical(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom);
// Paints the whole clip with c at (x, y) fading to transparent at radius r.
void glow(cairo_t* cr, double x, double y, double r, const Colour& c);

enum class Weight { kRegular, kBold };
struct TextStyle {
    double size = 14;
    Weight weight = Weight::kBold;
    Colour fill{1, 1, 1, 1};
    Colour outline{0, 0, 0, 0};  // alpha 0: no outline
    double outlineWidth = 0;
    Colour shadow{0, 0, 0, 0};  // alpha 0: no shadow
    double shadowOffset = 1;
};
// Text centred on (cx, cy) (the middle of the ink box vertically, the advance horizontally).
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// Text starting at x, vertically centred on cy.
void drawTextLeft(cairo_t* cr, const std::string& text, double x, double cy,
                  const TextStyle& style);
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

// Copies src into dst at (x, y), alpha-blended for RGBA sources.
void blit(Pixels& dst, const Pixels& src, int x, int y);
// Pixel repetition or box-filter averaging, used for previews and thumbnails.
Pixels downscale(const Pixels& src, int factor);
Pixels toRgb(const Pixels& src, const Colour& backdrop);
// Paints an RGB picture into the current user space at (x, y), w x h design units.
void paintPicture(cairo_t* cr, const Pixels& p, double x, double y, double w, double h);
// RGBA copy with every pixel opaque (RGBA input is returned unchanged).
Pixels withAlpha(const Pixels& src);

}  // namespace assets

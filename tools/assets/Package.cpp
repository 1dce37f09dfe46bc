// The built-in package "builtin": numbered pictures, thumbnail and information picture,
// all in the protected form the picture loader tries first.
#include "Resources.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>

namespace assets {

namespace {

std::map<std::pair<int, int>, Pixels>& pictureCache() {
    static std::map<std::pair<int, int>, Pixels> cache;
    return cache;
}

}  // namespace

void preparePictures(int scale) {
    // Every picture depends only on its number and scale, so they are drawn side by side.
    std::vector<Pixels> drawn(kBuiltinPictures);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    const unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < count; ++t)
        workers.emplace_back([&] {
            for (int i = next++; i < kBuiltinPictures; i = next++)
                drawn[std::size_t(i)] = builtinPicture(i + 1, scale);
        });
    for (auto& w : workers) w.join();
    for (int i = 0; i < kBuiltinPictures; ++i)
        pictureCache()[{i + 1, scale}] = std::move(drawn[std::size_t(i)]);
}

const Pixels& cachedPicture(int number, int scale) {
    auto& cache = pictureCache();
    auto it = cache.find({number, scale});
    if (it == cache.end())
        it = cache.emplace(std::make_pair(number, scale), builtinPicture(number, scale)).first;
    return it->second;
}

namespace {

// Paints an RGB picture into the current user space at (x, y), w x h design units.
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
    cairo_scale(cr, w / p.width, h / p.height);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

}  // namespace

Pixels packageThumb(int scale) {
    Canvas canvas(100, 100, scale);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 100, 100);
    fillVertical(cr, 0, 100, hex(0xFFFFFF), hex(0xE8E2D6));
    const int pictures[4] = {1, 2, 4, 6};
    for (int k = 0; k < 4; ++k)
        paintPicture(cr, cachedPicture(pictures[k], scale), 4 + (k % 2) * 47, 4 + (k / 2) * 47, 45,
                     45);
    return canvas.rgb();
}

Pixels packageInfo(int scale) {
    Canvas canvas(100, 80, scale);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 100, 80);
    fillVertical(cr, 0, 80, hex(0x2F8FE0), hex(0x1D3557));
    // Three snapshots fanned out like photos on a table; the scene prints the title.
    const int pictures[3] = {20, 11, 14};
    const double angles[3] = {-0.2, 0.0, 0.18};
    const double xs[3] = {25, 50, 75};
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, xs[k], 40 + (k == 1 ? -2 : 2));
        cairo_rotate(cr, angles[k]);
        cairo_rectangle(cr, -23, -25, 48, 56);
        setColour(cr, Colour{0, 0, 0, 0.3});
        cairo_fill(cr);
        cairo_rectangle(cr, -24, -27, 48, 56);
        setColour(cr, Colour{1, 1, 1, 1});
        cairo_fill(cr);
        paintPicture(cr, cachedPicture(pictures[k], scale), -21, -24, 42, 42);
        cairo_restore(cr);
    }
    return canvas.rgb();
}

void writeBuiltinPackage(Output& out) {
    for (int scale = 1; scale <= 2; ++scale) {
        preparePictures(scale);
        for (int i = 1; i <= kBuiltinPictures; ++i)
            out.write(scale, "builtin/" + std::to_string(i) + ".jpg.cpt",
                      protect(encodeJpeg(cachedPicture(i, scale))));
        out.write(scale, "builtin/thumb.jpg.cpt", protect(encodeJpeg(packageThumb(scale))));
        out.write(scale, "Info/builtin.jpg.cpt", protect(encodeJpeg(packageInfo(scale))));
    }
}

}  // namespace assets

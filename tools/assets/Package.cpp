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

// Finished pictures by number and scale. A map keeps references to its elements valid while others
// are added, which cachedPicture relies on. There is no lock, so the workers in preparePictures
// must stay away from it.
std::map<std::pair<int, int>, Pixels>& pictureCache() {
    static std::map<std::pair<int, int>, Pixels> cache;
    return cache;
}

}  // namespace

// Threads draw into separate slots of a vector sized beforehand, and the shared map is filled by
// the calling thread after they have all joined.
void preparePictures(int scale) {
    // Every picture depends only on its number and scale, so they are drawn side by side.
    std::vector<Pixels> drawn(kBuiltinPictures);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    // hardware_concurrency may report 0 when it cannot tell, which becomes 1 here; 16 becomes 8.
    const unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < count; ++t)
        workers.emplace_back([&] {
            // Each fetch hands out an index once, so no two workers draw the same picture, and a
            // slow picture does not hold up the rest.
            for (int i = next++; i < kBuiltinPictures; i = next++)
                drawn[std::size_t(i)] = builtinPicture(i + 1, scale);
        });
    for (auto& w : workers) w.join();
    for (int i = 0; i < kBuiltinPictures; ++i)
        pictureCache()[{i + 1, scale}] = std::move(drawn[std::size_t(i)]);
}

// Draws a picture that was not prepared on first request. The reference stays valid until its
// entry is overwritten, as by preparing the same scale again.
const Pixels& cachedPicture(int number, int scale) {
    auto& cache = pictureCache();
    auto it = cache.find({number, scale});
    if (it == cache.end())
        it = cache.emplace(std::make_pair(number, scale), builtinPicture(number, scale)).first;
    return it->second;
}

Pixels packageThumb(int scale) {
    Canvas canvas(100, 100, scale);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 100, 100);
    fillVertical(cr, 0, 100, hex(0xFFFFFF), hex(0xE8E2D6));
    const int pictures[4] = {1, 2, 4, 6};
    // Tiles of 45 at a pitch of 47 start at 4 and 51 and end at 96, leaving equal margins of 4.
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
        // The shadow is the card's rectangle moved 1 right and 2 down. On the card, the 42 unit
        // photo leaves 3 at the top and sides and 11 below.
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
        // Must come first, so that the loop, thumbnail and information picture find their pictures
        // ready instead of drawing them one at a time.
        preparePictures(scale);
        for (int i = 1; i <= kBuiltinPictures; ++i)
            out.write(scale, "builtin/" + std::to_string(i) + ".jpg.cpt",
                      protect(encodeJpeg(cachedPicture(i, scale))));
        out.write(scale, "builtin/thumb.jpg.cpt", protect(encodeJpeg(packageThumb(scale))));
        out.write(scale, "Info/builtin.jpg.cpt", protect(encodeJpeg(packageInfo(scale))));
    }
}

}  // namespace assets

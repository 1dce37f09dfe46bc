#pragma once

#include "Random.h"
#include "Raster.h"

namespace assets {

// Fillers that cover a region with structure a player can tell apart tile by tile: every
// element is drawn with its own size, place and shade, so no two parts of a region repeat.
// Each paints its whole box (callers clip to the region's shape first).
struct Box {
    double x0, y0, x1, y1;
};

// Rows of puffy clouds, lit from above, over the sky's gradient.
void cloudBanks(cairo_t* cr, Random& rnd, const Box& b, const Colour& skyTop, const Colour& skyLow,
                const Colour& light, const Colour& shade);
// Rows of wave crests and troughs, smaller towards the horizon at the top of the box.
void waveRows(cairo_t* cr, Random& rnd, const Box& b, const Colour& far, const Colour& near,
              const Colour& crest);
// Rounded stones of about `size` on dark joints, each a shade of its own.
void stones(cairo_t* cr, Random& rnd, const Box& b, double size, const Colour& base,
            const Colour& joint);
// Angular slabs of rock in rough strata, lit from the upper left, cracked between.
void rockFace(cairo_t* cr, Random& rnd, const Box& b, double size, const Colour& base,
              const Colour& crack);
// Rows of coral clumps on a reef wall, each speckled with its polyps, their tints fading
// from the shallow water's colour at the top of the box to the deep's at the bottom.
void coralWall(cairo_t* cr, Random& rnd, const Box& b, double size, const Colour& top,
               const Colour& deep);
// Brick courses, every brick a little different in length and colour.
void bricks(cairo_t* cr, Random& rnd, const Box& b, double width, double height,
            const Colour& brick, const Colour& mortar);
// Overlapping leaves from dark (deep in the canopy) to light, with their midribs.
void leaves(cairo_t* cr, Random& rnd, const Box& b, double size, const Colour& dark,
            const Colour& light);
// Blades of grass, flowers here and there when `flowers` is above zero.
void grass(cairo_t* cr, Random& rnd, const Box& b, const Colour& dark, const Colour& light,
           double flowers);
// Crowded stars in drifts, with glowing wisps of the two colours between them.
void starDrifts(cairo_t* cr, Random& rnd, const Box& b, const Colour& deep, const Colour& wispA,
                const Colour& wispB);
// Shingles or roof tiles in overlapping rows.
void roofTiles(cairo_t* cr, Random& rnd, const Box& b, double size, const Colour& base);

// Paths used by the fillers and the scenes.
void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0);
// A closed lumpy outline around (x, y), radius r, `lumps` bumps of random height.
void blobPath(cairo_t* cr, Random& rnd, double x, double y, double r, int lumps, double rough);
Colour jitter(Random& rnd, const Colour& c, double amount);  // lighter or darker by up to amount

}  // namespace assets

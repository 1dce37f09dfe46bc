#pragma once

namespace plat {
class Image;
class Node;
class Sprite;
}  // namespace plat

// How a tile shows what happens to it: the edges that tell tiles apart, the lift while a finger
// holds it, the flash when it finds its place. The edges are part of the tile's pixels, the rest
// are children of the tile's sprite, so all move, turn and hide with it.
namespace TileLook {

// How much larger a held tile is drawn.
constexpr float kLiftScale = 1.08f;

// A thin light edge along the top and left and a dark one along the bottom and right of the
// picture's width x height pixels at left, top (pixels, rows from the top). Drawn into the
// pixels, so a board of bevelled tiles costs no more to draw than a plain one.
void Bevel(plat::Image& picture, int left, int top, int width, int height);
// A small dark plate behind the tile's number, so it reads on any picture.
void AddBadge(plat::Node* number);
// The tile grows a little and casts a soft shadow; Settle undoes both and puts it back at
// zOrder once it has glided home, so that it lands over the tiles it passes.
void Lift(plat::Sprite* tile);
void Settle(plat::Sprite* tile, int zOrder);
// A short bright flash and pulse: the tile is in its right place.
void Highlight(plat::Sprite* tile);
// The tile's motion, and its landing, jump to their end.
void Finish(plat::Sprite* tile);

}  // namespace TileLook

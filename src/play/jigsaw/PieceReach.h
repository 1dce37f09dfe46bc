#pragma once

#include "plat/core/Geometry.h"

namespace Jigsaw {

class JigsawSprite;

// Keeping groups where a finger can reach them. Areas and bounds are scene points; the leader
// is moved in its parent's space.

// The union of the drawn bounds of every piece of leader's group, tabs and turns included.
plat::Rect GroupBounds(const JigsawSprite& leader);
// Where the leader stands when its group is placed at random, wholly inside area (the middle
// of area along an axis where the group is larger than it): two draws of lrand48, x then y.
plat::Point ScatterTarget(const JigsawSprite& leader, const plat::Rect& area);
// Where the leader stands (its parent's space, whole points) nearest to scene point at with
// its group wholly inside area.
plat::Point ReachTarget(const JigsawSprite& leader, const plat::Point& at, const plat::Rect& area);
// Moves the group the least distance that puts it wholly inside area.
void KeepInReach(JigsawSprite& leader, const plat::Rect& area);

}  // namespace Jigsaw

#pragma once

#include "plat/core/Geometry.h"

namespace plat {
class Node;
}

namespace Confetti {

constexpr float kSeconds = 1.5f;

// A short burst of coloured paper flakes over area (parent's points), drawn at zOrder on
// parent: they fly out from the middle, tumble, fall and fade, and the burst removes itself
// after kSeconds. Nothing is shown while tweens are off. The flakes' paths are the same every
// time and draw on no random source the game uses.
void Burst(plat::Node* parent, const plat::Rect& area, int zOrder);

}  // namespace Confetti

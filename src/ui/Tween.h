#pragma once

#include <cstdint>
#include <functional>

#include "plat/core/Geometry.h"

namespace plat {
class Node;
}

// The game's motion: short eased changes of a node run through the platform's actions. They
// change only what is drawn; the game's state has already changed when one starts. Each kind
// (glide, turn, fade, scale) finishes the one of its kind still running on the node before it
// starts, so a quick second move never fights the first. With tweens off (a world setting)
// or a duration of 0, every tween applies its end at once, before the call returns.
namespace Tween {

constexpr float kGlideSeconds = 0.12f, kTurnSeconds = 0.15f, kFadeSeconds = 0.25f;

// Moves node to to (its parent's points), fast at first and slowing into place.
void Glide(plat::Node* node, const plat::Point& to, float seconds = kGlideSeconds);
// Turns node to degrees, the short way round.
void Turn(plat::Node* node, float degrees, float seconds = kTurnSeconds);
// Brings node's opacity to opacity; done runs once it is there (at once when tweens are off).
void Fade(plat::Node* node, std::uint8_t opacity, float seconds = kFadeSeconds,
          std::function<void()> done = {});
// Brings node's scale to scale.
void Scale(plat::Node* node, float scale, float seconds);
// Grows node to peakScale times its scale and back, in seconds.
void Pulse(plat::Node* node, float peakScale, float seconds);
// Every tween on node jumps to its end now; done callbacks run.
void Finish(plat::Node* node);

// Whether tweens play in the current game world (on unless turned off).
bool Enabled();
void SetEnabled(bool on);

}  // namespace Tween

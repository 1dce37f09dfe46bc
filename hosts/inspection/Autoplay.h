#pragma once

#include <string>

#include "plat/core/Geometry.h"

namespace inspect {

// What autoplay does to the game: real touches at design points, each followed by a frame
// as the headless host runs them, and frames on their own.
class Player {
public:
    virtual ~Player() = default;
    // A touch that begins and ends at a point.
    virtual void tap(plat::Point design) = 0;
    // A touch from a to b in steps moves.
    virtual void drag(plat::Point a, plat::Point b, int steps) = 0;
    // Two fingers on a line across centre, from apart to apart to, in steps moves of both.
    virtual void pinch(plat::Point centre, float from, float to, int steps) = 0;
    virtual void stepFrames(int count) = 0;
};

// Solves the running game through real touches: the board is read only to choose them,
// and they reach the game through the touch dispatcher. Fails, saying why, for a scene it
// cannot solve or a touch that did not do what it should. With joins above 0 a jigsaw is
// left running once that many groups have been joined (or sooner when it is won); other
// games refuse it.
[[nodiscard]] bool autoplay(Player& player, std::string& error, int joins = 0);

}  // namespace inspect

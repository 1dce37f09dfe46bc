#pragma once

#include "render/DrawCommand.h"

namespace plat {

// The call a node's quad came to in the last frame it was drawn, kept by the node so that a
// quad that did not change is handed over again instead of being worked out anew (the turn,
// the lengths of its axes and the snap to whole pixels cost more than the rest of a frame's
// work for a board of still pieces).
struct QuadMemo {
    // False until the first draw and after anything the renderer cannot see changed.
    bool held = false;
    // The node's drawVersion(), the renderer's mapping to pixels and the device the call was
    // worked out for.
    unsigned version = 0;
    unsigned mapping = 0;
    unsigned generation = 0;
    DrawCommand command;
};

}  // namespace plat

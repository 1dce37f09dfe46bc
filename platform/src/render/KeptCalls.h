#pragma once

#include <cstdint>
#include <vector>

#include "render/CallList.h"

namespace plat {

// What a node and its descendants drew the last frame they were drawn, item by item in the
// order Node::visit draws them (the children before the node, the node itself, the children
// after it), so that a frame in which only later items changed takes the earlier items' calls
// over in one piece instead of visiting them.
struct KeptCalls {
    struct End {
        std::uint32_t calls = 0;
        std::uint32_t copies = 0;
        std::uint32_t geometries = 0;
    };
    CallList calls;
    // ends[i]: how far calls reaches after item i.
    std::vector<End> ends;
    // The renderer's mapping to pixels, the device and the textures' changes the calls were
    // made for.
    unsigned mapping = 0;
    unsigned generation = 0;
    unsigned textures = 0;
    // Where this frame's calls after the items taken over begin, and what those items reach.
    KeptCalls::End start;
    KeptCalls::End taken;
};

}  // namespace plat

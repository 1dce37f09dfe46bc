#pragma once

#include "plat/graph/Node.h"

namespace plat {

// The root of what the director shows. Its content size is the view's design size
// (when a view is set at creation) and its anchor is the bottom left corner.
class Scene : public Node {
public:
    // A new empty scene, autoreleased.
    static Scene* create();

protected:
    Scene();
};

}  // namespace plat

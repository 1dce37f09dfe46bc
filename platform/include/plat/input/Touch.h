#pragma once

#include "plat/core/Geometry.h"

namespace plat {

// One finger on the surface, from began to ended or cancelled. Locations are scene
// (design) points with the origin at the bottom left. The touch dispatcher owns every
// Touch; a pointer handed to a delegate is valid until that touch has ended or been
// cancelled.
class Touch {
public:
    Touch(int id, Point location) : id_(id), previous_(location), location_(location) {}

    int getId() const { return id_; }
    // Where the touch is now.
    Point getLocation() const { return location_; }
    // Where it was at the event before this one (equal to the location at began).
    Point getPreviousLocation() const { return previous_; }

    // Moves the touch; the dispatcher calls this before delivering moved/ended events.
    void setLocation(Point location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Point previous_;
    Point location_;
};

}  // namespace plat

#pragma once

#include "plat/core/Geometry.h"

namespace plat {
class Node;
}

namespace Jigsaw {

// The zoom of the jigsaw's board: the frame node is scaled about its middle and moved, so
// that pieces, hit tests and joins keep their board coordinates at every zoom. What is shown
// stays inside what the whole board shows, so a piece kept in reach while zoomed is in reach
// at the whole board too. Points are scene points; moves are in the frame's parent's space.
class BoardZoom {
public:
    // frame is not owned and must outlive this; highest is the deepest zoom (1: none).
    void Attach(plat::Node* frame, float highest);
    float Zoom() const { return zoom; }
    float Highest() const { return highest; }
    bool IsZoomed() const { return zoom > 1; }
    // Zooms to z (held between 1 and the highest) keeping the board point under focus there.
    void ZoomAt(float z, const plat::Point& focus, const plat::Rect& shown);
    // Moves the zoomed board with a finger, as far as the whole board's view allows.
    void PanBy(const plat::Point& delta, const plat::Rect& shown);
    // The whole board when zoomed, else the last zoom (the highest before any), at focus.
    void Toggle(const plat::Point& focus, const plat::Rect& shown);
    // Back to the whole board.
    void Reset();

private:
    void Apply(const plat::Rect& shown);

    plat::Node* frame = nullptr;
    plat::Point home;    // the frame's position at the whole board
    plat::Point offset;  // from home, in the parent's space
    float zoom = 1;
    float last = 0;  // the zoom before the last return to the whole board; 0 for none
    float highest = 1;
};

}  // namespace Jigsaw

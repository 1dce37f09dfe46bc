#include "play/jigsaw/BoardZoom.h"

#include <algorithm>

#include "plat/graph/Node.h"

namespace Jigsaw {

void BoardZoom::Attach(plat::Node* node, float deepest) {
    frame = node;
    home = node ? node->getPosition() : plat::Point();
    highest = std::max(1.0f, deepest);
    offset = plat::Point();
    zoom = 1;
    last = 0;
}

void BoardZoom::ZoomAt(float z, const plat::Point& focus, const plat::Rect& shown) {
    if (!frame) return;
    z = std::clamp(z, 1.0f, highest);
    const plat::Point board = frame->convertToNodeSpace(focus);
    zoom = z;
    frame->setScale(zoom);
    frame->setPosition(home + offset);
    // The board point under focus moved with the scale; the offset brings it back.
    const plat::Point moved = frame->convertToWorldSpace(board);
    const plat::Node* parent = frame->getParent();
    const plat::Point back =
        parent ? parent->convertToNodeSpace(focus) - parent->convertToNodeSpace(moved)
               : focus - moved;
    offset = offset + back;
    Apply(shown);
}

void BoardZoom::PanBy(const plat::Point& delta, const plat::Rect& shown) {
    if (!frame || !IsZoomed()) return;
    offset = offset + delta;
    Apply(shown);
}

void BoardZoom::Toggle(const plat::Point& focus, const plat::Rect& shown) {
    if (IsZoomed()) {
        last = zoom;
        ZoomAt(1, focus, shown);
        return;
    }
    ZoomAt(last > 1 ? last : highest, focus, shown);
}

void BoardZoom::Reset() {
    if (!frame) return;
    if (IsZoomed()) last = zoom;
    zoom = 1;
    offset = plat::Point();
    frame->setScale(1);
    frame->setPosition(home);
}

void BoardZoom::Apply(const plat::Rect& shown) {
    // The area shown, in the parent's space, relative to the frame's home; at zoom z an
    // offset within [-high (z - 1), -low (z - 1)] keeps every shown point on a board point
    // the whole board shows there too.
    const plat::Node* parent = frame->getParent();
    plat::Point low(shown.minX(), shown.minY()), high(shown.maxX(), shown.maxY());
    if (parent) {
        low = parent->convertToNodeSpace(low);
        high = parent->convertToNodeSpace(high);
    }
    low = low - home;
    high = high - home;
    const float grow = zoom - 1;
    offset = plat::Point(std::clamp(offset.x, -high.x * grow, -low.x * grow),
                         std::clamp(offset.y, -high.y * grow, -low.y * grow));
    if (!IsZoomed()) offset = plat::Point();
    frame->setScale(zoom);
    frame->setPosition(home + offset);
}

}  // namespace Jigsaw

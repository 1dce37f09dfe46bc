#pragma once

#include "foundation/TouchHelper.h"
#include "plat/core/Geometry.h"

namespace plat {
class Node;
class Touch;
}  // namespace plat

// The grid of the package selection and the download centre: cards three to a row on a
// board that the finger scrolls vertically. Points are view points (scaled design units).
namespace cardboard {

// Centre of card slot s in board points: columns at width / 6 + (s % 3) x width / 3, rows
// rowHeight apart below top, all in integer arithmetic on the scaled values.
plat::Point SlotCentre(int slot, int top, int rowHeight);
// How far up the board may scroll for count cards: max(0, count / 2 - 2) rows.
int ScrollLimit(int count, int rowHeight);
// Whether p lies on a card of size centred on centre, edges included.
bool IsOnCard(const plat::Point& centre, const plat::Size& size, const plat::Point& p);
// Keeps the board's y within 0 .. limit; x is left alone.
void ClampBoard(plat::Node* board, int limit);

}  // namespace cardboard

// One finger on a card board: drags it vertically and tells a tap from a scroll.
class CBoardDrag {
public:
    // False, the touch not to be taken, when it begins outside the design screen.
    bool Began(plat::Touch* touch, const plat::Node* board);
    // The board follows the finger vertically; it is not clamped while dragging.
    void Moved(plat::Touch* touch, plat::Node* board);
    // Ends the drag: true for a tap, a vertical travel of less than 10 design units.
    bool Ended(plat::Touch* touch);
    void Cancelled(plat::Touch* touch);
    // Where the finger went down, in scene points.
    const plat::Point& BeganPoint() const { return record.beganPoint; }

private:
    TouchRecord record;
    plat::Point boardAtBegin;
};

/*
 * Lays cards out three to a row, tests points against them and scrolls their board with one
 * finger. Began stores the touch and the board's position, on which Moved and Ended rely;
 * CBoardDrag leaves calling ClampBoard to its user.
 */
#include "scenes/CardBoard.h"

#include <algorithm>
#include <cstdlib>

#include "plat/graph/Node.h"
#include "shell/Enviroment.h"

namespace cardboard {

plat::Point SlotCentre(int slot, int top, int rowHeight) {
    const int width = ScaleByEnv(kDesignWidth);
    // In integer steps, a scaled width of 320 puts the columns at 53, 159 and 265.
    const int x = width / 6 + (slot % 3) * (width / 3);
    const int y = top - rowHeight / 2 - (slot / 3) * rowHeight;
    return plat::Point(float(x), float(y));
}

int ScrollLimit(int count, int rowHeight) { return std::max(0, count / 2 - 2) * rowHeight; }

bool IsOnCard(const plat::Point& centre, const plat::Size& size, const plat::Point& p) {
    const float left = centre.x - size.width / 2, bottom = centre.y - size.height / 2;
    return p.x >= left && p.x <= left + size.width && p.y >= bottom && p.y <= bottom + size.height;
}

void ClampBoard(plat::Node* board, int limit) {
    const plat::Point at = board->getPosition();
    board->setPosition(at.x, std::clamp(at.y, 0.0f, float(limit)));
}

}  // namespace cardboard

bool CBoardDrag::Began(plat::Touch* touch, const plat::Node* board) {
    if (!record.Beg(0, touch)) return false;
    boardAtBegin = board->getPosition();
    return true;
}

void CBoardDrag::Moved(plat::Touch* touch, plat::Node* board) {
    record.Record(touch);
    board->setPosition(boardAtBegin.x,
                       boardAtBegin.y + record.currentPoint.y - record.beganPoint.y);
}

bool CBoardDrag::Ended(plat::Touch* touch) {
    record.End(touch);
    // Only the net vertical distance counts, so a finger that returns to its starting height still
    // makes a tap.
    const int travel = std::abs(int(record.currentPoint.y - record.beganPoint.y));
    return travel < ScaleByEnv(10);
}

void CBoardDrag::Cancelled(plat::Touch* touch) { record.End(touch); }

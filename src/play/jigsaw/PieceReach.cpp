#include "play/jigsaw/PieceReach.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "play/jigsaw/JigsawSprite.h"

namespace Jigsaw {

namespace {

// The leader's position in scene points: the point the group's bounds are measured from.
plat::Point ScenePosition(const JigsawSprite& leader) {
    const plat::Node* board = leader.getParent();
    return board ? board->convertToWorldSpace(leader.getPosition()) : leader.getPosition();
}

// Scene point back to the leader's parent's space, in whole points: the save file keeps
// whole points, so a resumed piece lands exactly where it was left.
plat::Point BoardPosition(const JigsawSprite& leader, const plat::Point& scene) {
    const plat::Node* board = leader.getParent();
    const plat::Point at = board ? board->convertToNodeSpace(scene) : scene;
    return plat::Point(std::round(at.x), std::round(at.y));
}

// The range the leader may take along one axis so that [low, high] (measured from the
// leader) stays inside [areaLow, areaHigh]; empty when the group is larger than the area.
struct Span {
    float from;
    float to;
};
Span Allowed(float low, float high, float areaLow, float areaHigh) {
    return Span{areaLow - low, areaHigh - high};
}

// Whole points inside the span, or its middle when it holds none.
float RandomIn(const Span& span) {
    const float from = std::ceil(span.from), to = std::floor(span.to);
    const long draw = lrand48();
    if (to < from) return std::round((span.from + span.to) / 2);
    return from + float(draw % (long(to - from) + 1));
}

// v where it is inside the span; otherwise the nearest whole point inside it.
float ClampIn(float v, const Span& span) {
    if (v >= span.from && v <= span.to) return v;
    const float from = std::ceil(span.from), to = std::floor(span.to);
    if (to < from) return std::round((span.from + span.to) / 2);
    return std::clamp(std::round(v), from, to);
}

}  // namespace

plat::Rect GroupBounds(const JigsawSprite& leader) {
    std::vector<JigsawSprite*> pieces;
    leader.GetAllSprites(pieces);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const JigsawSprite* piece : pieces) {
        const plat::Size size = piece->getContentSize();
        const plat::Rect r =
            piece->nodeToWorldTransform().applyToRect(plat::Rect(0, 0, size.width, size.height));
        minX = first ? r.minX() : std::min(minX, r.minX());
        minY = first ? r.minY() : std::min(minY, r.minY());
        maxX = first ? r.maxX() : std::max(maxX, r.maxX());
        maxY = first ? r.maxY() : std::max(maxY, r.maxY());
        first = false;
    }
    return plat::Rect(minX, minY, maxX - minX, maxY - minY);
}

plat::Point ScatterTarget(const JigsawSprite& leader, const plat::Rect& area) {
    const plat::Rect bounds = GroupBounds(leader);
    const plat::Point at = ScenePosition(leader);
    const float x =
        RandomIn(Allowed(bounds.minX() - at.x, bounds.maxX() - at.x, area.minX(), area.maxX()));
    const float y =
        RandomIn(Allowed(bounds.minY() - at.y, bounds.maxY() - at.y, area.minY(), area.maxY()));
    return BoardPosition(leader, plat::Point(x, y));
}

plat::Point ReachTarget(const JigsawSprite& leader, const plat::Point& to, const plat::Rect& area) {
    const plat::Rect bounds = GroupBounds(leader);
    const plat::Point at = ScenePosition(leader);
    const float x = ClampIn(
        to.x, Allowed(bounds.minX() - at.x, bounds.maxX() - at.x, area.minX(), area.maxX()));
    const float y = ClampIn(
        to.y, Allowed(bounds.minY() - at.y, bounds.maxY() - at.y, area.minY(), area.maxY()));
    return BoardPosition(leader, plat::Point(x, y));
}

void KeepInReach(JigsawSprite& leader, const plat::Rect& area) {
    const plat::Rect bounds = GroupBounds(leader);
    const plat::Point at = ScenePosition(leader);
    const float x = ClampIn(
        at.x, Allowed(bounds.minX() - at.x, bounds.maxX() - at.x, area.minX(), area.maxX()));
    const float y = ClampIn(
        at.y, Allowed(bounds.minY() - at.y, bounds.maxY() - at.y, area.minY(), area.maxY()));
    if (x != at.x || y != at.y) leader.setPosition(BoardPosition(leader, plat::Point(x, y)));
}

}  // namespace Jigsaw

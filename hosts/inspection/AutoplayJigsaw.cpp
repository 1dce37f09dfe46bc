#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "Board.h"
#include "plat/graph/Director.h"
#include "play/jigsaw/PieceReach.h"
#include "play/jigsaw/PlayScene.h"
#include "shell/Enviroment.h"

namespace inspect {

namespace {

using Jigsaw::CPlayScene;
using Jigsaw::JigsawSprite;

// Few moves per drag: every move costs a frame, and a drop needs only where it ends.
constexpr int kDragSteps = 3;
// A touch may end anywhere on the screen (design units); it begins in the scene's reach,
// below its buttons.
constexpr float kHighestEnd = 479;
// Enough frames for a touch on the selected group to count as a new tap, not a second one.
constexpr int kTapGapFrames = 32;
constexpr int kMaxTurnTaps = 8;
constexpr int kFlightFrames = 32;
constexpr int kMaxScatters = 12;
const plat::Point kRearrangeButton(45, 465);
// A pinch across the middle of the screen, each finger this far from it at first.
const plat::Point kPinchCentre(160, 220);
constexpr float kPinchReach = 140;
// Each zoom out, when no pan helps, keeps this much of the zoom: just enough to see more.
constexpr float kZoomOutStep = 0.8f;
// A finger on empty space that moves less than this (design units) taps, and two taps
// toggle the zoom; pans are longer.
constexpr float kShortestPan = 14;
// Design units between the points tried as the start of a pan.
constexpr float kPanGrid = 4;
// A group carried in hops while zoomed stops this far (in its own widths) inside the view,
// so that the next touch finds it whole.
constexpr float kHopMargin = 1;
// Where a touch tries a piece, in piece widths from its centre: well inside the scene's hit
// square of 0.6 widths, so that rounding never takes a touch out of it.
constexpr float kPickOffsets[] = {0, -0.25f, 0.25f, -0.5f, 0.5f};
// A hit counts this far (frame units) beyond the scene's reach, so that a touch judged free
// of a group is free of it whatever the rounding.
constexpr float kHitMargin = 0.5f;

std::vector<JigsawSprite*> MembersOf(const JigsawSprite& leader) {
    std::vector<JigsawSprite*> members;
    leader.GetAllSprites(members);
    return members;
}

// The larger of the distances along either axis.
float Apart(const plat::Point& a, const plat::Point& b) {
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

plat::Rect Between(const plat::Point& low, const plat::Point& high) {
    return plat::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// A group imagined moved by `by` (frame units) and lifted on top, to judge a drop before it
// is made.
struct Moved {
    const JigsawSprite* group = nullptr;
    plat::Point by;
};

// The pieces' centres in buckets of the hit square's size, with the rank of their group in
// the scene's list, so that what a touch picks is found without looking at every piece.
class HitIndex {
public:
    void Build(const CPlayScene& scene) {
        entries.clear();
        int rank = 0;
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            for (const JigsawSprite* piece : MembersOf(*group.Get())) {
                entries.push_back(Entry{rank, group.Get(), piece->GetRealPos()});
            }
            ++rank;
        }
        const JigsawSprite* any = scene.GetPieces().empty() ? nullptr : scene.GetPieces()[0];
        reach = any ? 0.6f * float(any->GetWidth()) + kHitMargin : 1;
        cell = 2 * reach;
        low = entries.empty() ? plat::Point() : entries[0].centre;
        plat::Point high = low;
        for (const Entry& e : entries) {
            low = plat::Point(std::min(low.x, e.centre.x), std::min(low.y, e.centre.y));
            high = plat::Point(std::max(high.x, e.centre.x), std::max(high.y, e.centre.y));
        }
        columns = int((high.x - low.x) / cell) + 1;
        rows = int((high.y - low.y) / cell) + 1;
        buckets.assign(std::size_t(columns * rows), {});
        for (std::size_t k = 0; k < entries.size(); ++k) {
            buckets[std::size_t(Column(entries[k].centre.x) + Row(entries[k].centre.y) * columns)]
                .push_back(k);
        }
    }

    // The leader a touch at p picks: the first group in the list with a piece centre within
    // reach of p, the moved group first.
    const JigsawSprite* FirstHit(const plat::Point& p, const Moved& moved = {}) const {
        if (moved.group) {
            for (const JigsawSprite* piece : MembersOf(*moved.group)) {
                if (Apart(piece->GetRealPos() + moved.by, p) <= reach) return moved.group;
            }
        }
        const Entry* best = nullptr;
        Visit(p, reach, [&](const Entry& e) {
            if (e.leader == moved.group || (best && best->rank <= e.rank)) return;
            if (Apart(e.centre, p) <= reach) best = &e;
        });
        return best ? best->leader : nullptr;
    }

    // How many pieces of groups other than skip and base lie so close to p that a piece there
    // would cover part of them.
    int Crowd(const plat::Point& p, const JigsawSprite* skip, const JigsawSprite* base) const {
        int count = 0;
        Visit(p, 2 * reach, [&](const Entry& e) {
            if (e.leader != skip && e.leader != base && Apart(e.centre, p) < 2 * reach) ++count;
        });
        return count;
    }

private:
    struct Entry {
        int rank;
        const JigsawSprite* leader;
        plat::Point centre;
    };

    int Column(float x) const { return std::clamp(int((x - low.x) / cell), 0, columns - 1); }
    int Row(float y) const { return std::clamp(int((y - low.y) / cell), 0, rows - 1); }

    template <typename F>
    void Visit(const plat::Point& p, float radius, F&& visit) const {
        if (entries.empty()) return;
        for (int r = Row(p.y - radius); r <= Row(p.y + radius); ++r) {
            for (int c = Column(p.x - radius); c <= Column(p.x + radius); ++c) {
                for (std::size_t k : buckets[std::size_t(c + r * columns)]) visit(entries[k]);
            }
        }
    }

    std::vector<Entry> entries;
    std::vector<std::vector<std::size_t>> buckets;
    plat::Point low;
    float reach = 1;
    float cell = 2;
    int columns = 1;
    int rows = 1;
};

// Builds the picture around the group at the bottom of the scene's list, wherever it lies and
// however it is turned; the last join puts the picture upright in its place. That group is
// never touched, so it stays at the bottom and hides nothing: a group is hidden only by loose
// groups above it, which are moved aside. A drop beside it joins, and the reach rule then
// moves the joined group as a whole.
class Solver {
public:
    Solver(Player& playing, const CPlayScene& game, std::string& why, int joins)
        : player(playing), scene(game), error(why), joinLimit(joins) {}

    bool Run() {
        if (scene.GetGroups().empty()) return Fail("the jigsaw board has no pieces");
        // Scattered groups fly for half a second; a flying group would not stay where dropped.
        player.stepFrames(kFlightFrames);
        startGroups = scene.GetGroups().size();
        highestStart = scene.PlayArea().maxY() / float(CEnviroment::Instance()->GetScale()) - 1;
        const std::size_t limit = 12 * scene.GetPieces().size() + 40;
        for (std::size_t step = 0; step < limit; ++step) {
            if (Won() || Joined()) return true;
            if (!Step()) return false;
        }
        return Won() || Joined() ||
               Fail("the jigsaw is still not solved after " + std::to_string(limit) + " steps");
    }

private:
    enum class Outcome { Cannot, Done, Failed };

    bool Won() const {
        return plat::Director::instance().getRunningScene() != &scene ||
               scene.GetGroups().size() <= 1;
    }

    // Each join leaves one group fewer; a drop that joins several counts each.
    bool Joined() const {
        return joinLimit > 0 &&
               startGroups - scene.GetGroups().size() >= static_cast<std::size_t>(joinLimit);
    }

    bool Fail(const std::string& why) {
        error = "autoplay: " + why;
        return false;
    }

    bool Step() {
        hits.Build(scene);
        const JigsawSprite& base = *scene.GetGroups().back().Get();
        MarkBase(base);
        if (target && (target == &base || target->GetParent() || !Beside(*target))) {
            target = nullptr;
        }
        const bool kept = target != nullptr;
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            const JigsawSprite& leader = *group.Get();
            if (&leader == &base || !Beside(leader)) continue;
            const Outcome outcome = Bring(leader, base);
            if (outcome != Outcome::Cannot) return outcome == Outcome::Done;
            if (!target || (!kept && Nearer(leader, *target))) target = &leader;
        }
        if (!target) return Fail("no group is left next to the base");
        if (scene.GetZoom().IsZoomed()) {
            return Hop(*target, base) || Uncover(*target, base) || Pan(*target, base) ||
                   ZoomOut() || Scatter();
        }
        return Uncover(*target, base) || Scatter();
    }

    void MarkBase(const JigsawSprite& base) {
        const int n = scene.GetRows();
        inBase.assign(std::size_t(n * n), false);
        for (const JigsawSprite* piece : MembersOf(base)) {
            inBase[std::size_t(piece->GetX() + piece->GetY() * n)] = true;
        }
    }

    // Whether a piece of the group is a grid neighbour of a piece of the base.
    bool Beside(const JigsawSprite& leader) const {
        const int n = scene.GetRows();
        const auto based = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < n && y < n && inBase[std::size_t(x + y * n)];
        };
        for (const JigsawSprite* p : MembersOf(leader)) {
            const int x = p->GetX(), y = p->GetY();
            if (based(x - 1, y) || based(x + 1, y) || based(x, y - 1) || based(x, y + 1)) {
                return true;
            }
        }
        return false;
    }

    plat::Point Design(const plat::Point& frame) const {
        return designPointOf(*scene.GetFrame(), frame);
    }

    bool CanStart(const plat::Point& design) const {
        return design.x >= 1 && design.x <= 319 && design.y >= 1 && design.y <= highestStart;
    }

    static bool CanEnd(const plat::Point& design) {
        return design.x >= 1 && design.x <= 319 && design.y >= 1 && design.y <= kHighestEnd;
    }

    // Where the leader stands when its group lies joined to the base.
    plat::Point PlaceBeside(const JigsawSprite& leader, const JigsawSprite& base) const {
        const int w = base.GetWidth();
        int dx = (leader.GetX() - base.GetX()) * w;
        int dy = (leader.GetY() - base.GetY()) * w;
        JigsawSprite::RotateTranslate(dx, dy, base.GetRotation());
        return base.getPosition() + plat::Point(float(dx), float(dy));
    }

    // How far the group must go to join the base; nowhere while it is turned otherwise.
    plat::Point CarryOf(const JigsawSprite& leader, const JigsawSprite& base) const {
        if (leader.GetRotation() != base.GetRotation()) return plat::Point();
        return PlaceBeside(leader, base) - leader.getPosition();
    }

    // A frame point where a touch picks the group, and from which a drag by delta ends on the
    // screen.
    bool FindPick(const JigsawSprite& leader, const plat::Point& delta, plat::Point& out,
                  const Moved& moved = {}) const {
        const float w = float(leader.GetWidth());
        for (const JigsawSprite* piece : MembersOf(leader)) {
            const plat::Point centre = piece->GetRealPos();
            for (float sx : kPickOffsets) {
                for (float sy : kPickOffsets) {
                    const plat::Point p = centre + plat::Point(sx * w, sy * w);
                    if (!CanStart(Design(p)) || !CanEnd(Design(p + delta))) continue;
                    if (hits.FirstHit(p, moved) == &leader) {
                        out = p;
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // Turns the group like the base, or carries it beside the base.
    Outcome Bring(const JigsawSprite& leader, const JigsawSprite& base) {
        plat::Point pick;
        const plat::Point delta = CarryOf(leader, base);
        if (!FindPick(leader, delta, pick)) return Outcome::Cannot;
        if (leader.GetRotation() != base.GetRotation()) {
            return TurnTo(leader, base.GetRotation()) ? Outcome::Done : Outcome::Failed;
        }
        Drag(leader, pick, delta);
        return Outcome::Done;
    }

    void Drag(const JigsawSprite& leader, const plat::Point& pick, const plat::Point& delta) {
        // A touch soon after a tap on the same group would turn it instead of dragging it.
        if (scene.GetSelected() == &leader) player.stepFrames(kTapGapFrames);
        player.drag(Design(pick), Design(pick + delta), kDragSteps);
    }

    // Double taps until the group is turned so; a tap that only selects is the first of two.
    bool TurnTo(const JigsawSprite& leader, int degrees) {
        if (!scene.IsRotationOn()) return Fail("a group is turned but rotation is off");
        for (int tap = 0; tap < kMaxTurnTaps && leader.GetRotation() != degrees; ++tap) {
            hits.Build(scene);
            plat::Point pick;
            if (!FindPick(leader, plat::Point(), pick)) return true;
            player.tap(Design(pick));
            if (Won() || leader.GetParent()) return true;
        }
        if (leader.GetRotation() != degrees) return Fail("double taps did not turn a group");
        return true;
    }

    // Moves aside a loose group that lies over the hidden group, so that a touch reaches it.
    bool Uncover(const JigsawSprite& hidden, const JigsawSprite& base) {
        const float w = float(hidden.GetWidth());
        for (const JigsawSprite* piece : MembersOf(hidden)) {
            for (float sx : kPickOffsets) {
                for (float sy : kPickOffsets) {
                    const plat::Point at = piece->GetRealPos() + plat::Point(sx * w, sy * w);
                    if (!CanStart(Design(at))) continue;
                    // The group a touch here picks lies above the hidden one, and a touch
                    // here picks it.
                    const JigsawSprite* cover = hits.FirstHit(at);
                    if (!cover || cover == &hidden || cover == &base) continue;
                    plat::Point by;
                    if (!PlaceAway(*cover, at, hidden, base, by)) continue;
                    Drag(*cover, at, by);
                    return true;
                }
            }
        }
        return false;
    }

    // The reachable area in frame units, a point inside the scene's own.
    plat::Rect Reach() const {
        const plat::Rect area = scene.PlayArea();
        const plat::Node& frame = *scene.GetFrame();
        return Between(frame.convertToNodeSpace(plat::Point(area.minX() + 1, area.minY() + 1)),
                       frame.convertToNodeSpace(plat::Point(area.maxX() - 1, area.maxY() - 1)));
    }

    plat::Rect BoundsOf(const JigsawSprite& leader) const {
        const plat::Rect bounds = Jigsaw::GroupBounds(leader);
        const plat::Node& frame = *scene.GetFrame();
        return Between(frame.convertToNodeSpace(plat::Point(bounds.minX(), bounds.minY())),
                       frame.convertToNodeSpace(plat::Point(bounds.maxX(), bounds.maxY())));
    }

    // A move for cover, held at pick, that keeps it wholly in reach and lets a touch reach
    // hidden afterwards; of those, one that covers the fewest other pieces.
    bool PlaceAway(const JigsawSprite& cover, const plat::Point& pick, const JigsawSprite& hidden,
                   const JigsawSprite& base, plat::Point& out) const {
        const plat::Rect area = Reach();
        const plat::Rect bounds = BoundsOf(cover);
        const float fromX = area.minX() - bounds.minX(), toX = area.maxX() - bounds.maxX();
        const float fromY = area.minY() - bounds.minY(), toY = area.maxY() - bounds.maxY();
        if (fromX > toX || fromY > toY) return false;
        const float w = float(cover.GetWidth());
        const float stride = std::max({w / 2, (toX - fromX) / 48, (toY - fromY) / 48});
        const std::vector<JigsawSprite*> moving = MembersOf(cover);
        const std::vector<JigsawSprite*> kept = MembersOf(hidden);
        const plat::Point carry = CarryOf(hidden, base);
        int best = -1;
        for (float dy = fromY; dy <= toY; dy += stride) {
            for (float dx = fromX; dx <= toX; dx += stride) {
                const plat::Point by(std::round(dx), std::round(dy));
                if (!CanEnd(Design(pick + by))) continue;
                int crowd = 0;
                for (const JigsawSprite* piece : moving) {
                    crowd += hits.Crowd(piece->GetRealPos() + by, &cover, &base);
                }
                if (best >= 0 && crowd >= best) continue;
                if (!ClearOf(moving, by, kept) && !Reachable(hidden, carry, Moved{&cover, by})) {
                    continue;
                }
                best = crowd;
                out = by;
                if (best == 0) return true;
            }
        }
        return best >= 0;
    }

    // Whether the moved pieces stay out of every touch on the kept ones.
    bool ClearOf(const std::vector<JigsawSprite*>& moving, const plat::Point& by,
                 const std::vector<JigsawSprite*>& kept) const {
        const float apart = 1.2f * float(moving.front()->GetWidth()) + 2 * kHitMargin;
        for (const JigsawSprite* m : moving) {
            for (const JigsawSprite* k : kept) {
                if (Apart(m->GetRealPos() + by, k->GetRealPos()) <= apart) return false;
            }
        }
        return true;
    }

    bool Reachable(const JigsawSprite& leader, const plat::Point& delta, const Moved& moved) const {
        plat::Point pick;
        return FindPick(leader, delta, pick, moved);
    }

    // The middle of what the screen shows of the board, in frame units.
    plat::Point ViewCentre() const {
        const plat::Rect view = Reach();
        return plat::Point((view.minX() + view.maxX()) / 2, (view.minY() + view.maxY()) / 2);
    }

    // Whether a is nearer the middle of the view than b, so that it needs less panning.
    bool Nearer(const JigsawSprite& a, const JigsawSprite& b) const {
        const plat::Point centre = ViewCentre();
        return Apart(a.GetRealPos(), centre) < Apart(b.GetRealPos(), centre);
    }

    float DesignWidth(const JigsawSprite& leader) const {
        const plat::Point p = leader.GetRealPos();
        return Design(p + plat::Point(float(leader.GetWidth()), 0)).x - Design(p).x;
    }

    // Whether a design point lies so far inside the view that a group dropped there can be
    // touched whole afterwards.
    bool WellInside(const plat::Point& design, float margin) const {
        return design.x >= margin && design.x <= 320 - margin && design.y >= margin &&
               design.y <= highestStart - margin;
    }

    // Zoomed, a group's place may lie beyond the view: the group goes as far towards it as
    // the view allows, and a pan shows the rest of the way.
    bool Hop(const JigsawSprite& leader, const JigsawSprite& base) {
        if (leader.GetRotation() != base.GetRotation()) return false;
        const plat::Point delta = CarryOf(leader, base);
        const float margin = kHopMargin * DesignWidth(leader);
        for (float share = 0.9f; share > 0; share -= 0.1f) {
            const plat::Point part = delta * share;
            if (Apart(part, plat::Point()) < float(leader.GetWidth())) return false;
            plat::Point pick;
            if (!FindPick(leader, part, pick) || !WellInside(Design(pick + part), margin)) {
                continue;
            }
            Drag(leader, pick, part);
            return true;
        }
        return false;
    }

    // A design point of the view where a touch picks no piece, so that a finger there pans.
    bool FindEmpty(const plat::Point& along, plat::Point& start, plat::Point& moved) const {
        const plat::Node& frame = *scene.GetFrame();
        const float scale = float(CEnviroment::Instance()->GetScale());
        float best = 0;
        for (float y = kPanGrid; y <= highestStart - kPanGrid; y += kPanGrid) {
            for (float x = kPanGrid; x <= 320 - kPanGrid; x += kPanGrid) {
                const plat::Point at(x, y);
                const plat::Point end(std::clamp(x + along.x, 1.0f, 319.0f),
                                      std::clamp(y + along.y, 1.0f, kHighestEnd));
                const float length = std::hypot(end.x - x, end.y - y);
                if (length <= best) continue;
                if (hits.FirstHit(frame.convertToNodeSpace(at * scale))) continue;
                best = length;
                start = at;
                moved = end - at;
            }
        }
        return best >= kShortestPan;
    }

    // Pans the zoomed board so that the group and its place come into view: both when they
    // fit in it, else the group at the side of the view away from its place.
    bool Pan(const JigsawSprite& leader, const JigsawSprite& base) {
        const plat::Point from = Design(leader.GetRealPos());
        const plat::Point way = Design(leader.GetRealPos() + CarryOf(leader, base)) - from;
        const plat::Point middle = Design(ViewCentre());
        const float length = std::hypot(way.x, way.y);
        const float room = 0.35f * std::min(320.0f, highestStart);
        const plat::Point half = length > 0 ? way * (std::min(length / 2, room) / length) : way;
        const plat::Point along = middle - half - from;
        plat::Point start, moved;
        if (std::hypot(along.x, along.y) < kShortestPan || !FindEmpty(along, start, moved)) {
            return false;
        }
        player.drag(start, start + moved, kDragSteps);
        // At the edge of the whole board's view a pan moves nothing.
        return Apart(Design(leader.GetRealPos()), from) >= 1;
    }

    // Zoomed, when no pan shows a way, the board zooms out a little, not to the whole board,
    // so that play goes on zoomed.
    bool ZoomOut() {
        const float before = scene.GetZoom().Zoom();
        player.pinch(kPinchCentre, 2 * kPinchReach, 2 * kPinchReach * kZoomOutStep, kDragSteps);
        return scene.GetZoom().Zoom() < before || Fail("a pinch did not zoom the board out");
    }

    bool Scatter() {
        if (++scatters > kMaxScatters) return Fail("no touch reaches a group next to the base");
        player.tap(kRearrangeButton);
        player.stepFrames(kFlightFrames);
        target = nullptr;
        return true;
    }

    Player& player;
    const CPlayScene& scene;
    std::string& error;
    const int joinLimit;  // 0: play to the finish
    std::size_t startGroups = 0;
    float highestStart = 0;
    HitIndex hits;
    // Grid cells of the base, x + y * n.
    std::vector<bool> inBase;
    // The group beside the base being uncovered, kept until it joins so that moving groups
    // aside for one group does not undo the work for another.
    const JigsawSprite* target = nullptr;
    int scatters = 0;
};

}  // namespace

bool autoplayJigsaw(Player& player, std::string& error, bool& solved, int joins) {
    const auto* game =
        dynamic_cast<const CPlayScene*>(plat::Director::instance().getRunningScene());
    if (!game) return false;
    solved = Solver(player, *game, error, joins).Run();
    return true;
}

}  // namespace inspect

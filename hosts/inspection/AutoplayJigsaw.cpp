#include <string>
#include <vector>

#include "Autoplay.h"
#include "Board.h"
#include "plat/graph/Director.h"
#include "play/jigsaw/PlayScene.h"

namespace inspect {

namespace {

using Jigsaw::JigsawSprite;

// Few moves per drag: every move costs a frame, and a drop needs only where it ends.
constexpr int kDragSteps = 3;
// Touches above this (design units) could land on the buttons of the statistics row.
constexpr float kHighestTouch = 440;
// Enough frames for a touch on the selected group to count as a new tap, not a second one.
constexpr int kTapGapFrames = 32;
constexpr int kMaxTurnTaps = 8;
constexpr int kFlightFrames = 32;
constexpr int kMaxScatters = 12;
// A group put out of the way should leave this many cells between its pieces and others'.
constexpr float kClearCells = 1.3f;
// How far inside the reachable screen a pan brings a piece (design units).
constexpr float kReachMargin = 24;
const plat::Point kRearrangeButton(45, 465);

// A frame point in the design units the touches take.
plat::Point DesignOf(const Jigsaw::CPlayScene& scene, const plat::Point& framePoint) {
    return designPointOf(*scene.GetFrame(), framePoint);
}

// The frame point under a design point: the frame is only moved and scaled.
plat::Point FrameOf(const Jigsaw::CPlayScene& scene, const plat::Point& design) {
    const plat::Point origin = DesignOf(scene, plat::Point(0, 0));
    const float unit = DesignOf(scene, plat::Point(1, 0)).x - origin.x;
    return (design - origin) * (1 / unit);
}

bool InScreen(const plat::Point& design) {
    return design.x >= 1 && design.x < 319 && design.y >= 1 && design.y < kHighestTouch;
}

std::vector<JigsawSprite*> MembersOf(const JigsawSprite& leader) {
    std::vector<JigsawSprite*> members;
    leader.GetAllSprites(members);
    return members;
}

// The leader the scene's pick would take at a frame point, without bringing it to the top.
const JigsawSprite* FirstHit(const Jigsaw::CPlayScene& scene, const plat::Point& p) {
    for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
        if (group.Get()->IsIn(p)) return group.Get();
    }
    return nullptr;
}

// A frame point on screen where a touch picks leader's group rather than one drawn above it.
bool PickPoint(const Jigsaw::CPlayScene& scene, const JigsawSprite& leader, plat::Point& out) {
    const float reach = 0.5f * static_cast<float>(leader.GetWidth());
    const float steps[] = {0, -0.5f, 0.5f, -1, 1, -1.1f, 1.1f};
    for (const JigsawSprite* piece : MembersOf(leader)) {
        const plat::Point centre = piece->GetRealPos();
        for (float sx : steps) {
            for (float sy : steps) {
                const plat::Point p(centre.x + sx * reach, centre.y + sy * reach);
                if (InScreen(DesignOf(scene, p)) && FirstHit(scene, p) == &leader) {
                    out = p;
                    return true;
                }
            }
        }
    }
    return false;
}

// Upright and where the leader's cell belongs in the solved picture.
bool IsHome(const Jigsaw::CPlayScene& scene, const JigsawSprite& leader) {
    const plat::Point home = scene.GetPosition(leader.GetX(), leader.GetY());
    const plat::Point at = leader.getPosition();
    return leader.GetRotation() == 0 && at.x - home.x < 1 && home.x - at.x < 1 &&
           at.y - home.y < 1 && home.y - at.y < 1;
}

// Whether some piece of a's group is a grid neighbour of some piece of b's.
bool Touches(const JigsawSprite& a, const JigsawSprite& b) {
    const std::vector<JigsawSprite*> right = MembersOf(b);
    for (const JigsawSprite* p : MembersOf(a)) {
        for (const JigsawSprite* q : right) {
            const int dx = p->GetX() - q->GetX();
            const int dy = p->GetY() - q->GetY();
            if (dx * dx + dy * dy == 1) return true;
        }
    }
    return false;
}

const JigsawSprite& LeaderOf(const JigsawSprite& piece) {
    return piece.GetParent() ? *piece.GetParent() : piece;
}

float Within(float v, float low, float high) { return v < low ? low : v > high ? high : v; }

// The larger of the distances along either axis.
float Apart(const plat::Point& a, const plat::Point& b) {
    const float dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const float dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    return dx > dy ? dx : dy;
}

// Builds the picture in its solved place around one base group. The base is drawn below
// every other group once in place, so a group is hidden only by loose groups above it, which
// are put out of the way onto free space. Every drop lands a group next to the base.
class Solver {
public:
    Solver(Player& playing, const Jigsaw::CPlayScene& game, std::string& why, int joins)
        : player(playing), scene(game), error(why), joinLimit(joins) {}

    bool Run() {
        if (scene.GetGroups().empty()) return Fail("the jigsaw board has no pieces");
        // Scattered groups fly for half a second; a flying group would not stay where dropped.
        player.stepFrames(kFlightFrames);
        startGroups = scene.GetGroups().size();
        const std::size_t limit = 8 * scene.GetPieces().size() + 16;
        for (std::size_t step = 0; step < limit; ++step) {
            if (Won() || Joined()) return true;
            if (!Step()) return false;
        }
        return Won() || Joined() ||
               Fail("the jigsaw is still not solved after " + std::to_string(limit) + " steps");
    }

private:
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
        if (!anchor && !ChooseAnchor()) return Scatter();
        const JigsawSprite& base = LeaderOf(*anchor);
        if (!IsHome(scene, base)) return PlaceBase(base);
        if (baseRaised) {
            baseRaised = false;
            RaiseAllAbove(base);
            return true;
        }
        std::vector<const JigsawSprite*> hidden;
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            const JigsawSprite& leader = *group.Get();
            if (&leader == &base || !Touches(leader, base)) continue;
            plat::Point pick;
            if (!PickPoint(scene, leader, pick)) {
                hidden.push_back(&leader);
                continue;
            }
            if (!TurnUpright(leader)) return false;
            if (!Won() && !leader.GetParent() && PickPoint(scene, leader, pick)) {
                Carry(leader, pick);
            }
            return true;
        }
        if (hidden.empty()) return Fail("no group is left next to the base");
        for (const JigsawSprite* group : hidden) {
            if (Uncover(*group, base)) return true;
        }
        for (const JigsawSprite* group : hidden) {
            if (Reach(*group)) return true;
        }
        return Scatter();
    }

    // The first group from the top a touch reaches becomes the base.
    bool ChooseAnchor() {
        plat::Point pick;
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            if (PickPoint(scene, *group.Get(), pick)) {
                anchor = group.Get();
                return true;
            }
        }
        return false;
    }

    // Carries the base to its solved place once nothing lies there; the next step brings every
    // group it could hide above it.
    bool PlaceBase(const JigsawSprite& base) {
        plat::Point pick;
        if (!PickPoint(scene, base, pick)) {
            return Uncover(base, base) || Reach(base) || Scatter();
        }
        if (!TurnUpright(base)) return false;
        if (Won() || &LeaderOf(*anchor) != &base) return true;
        if (const JigsawSprite* below = GroupUnderHomeOf(base)) {
            return PickPoint(scene, *below, pick) ? PutAway(*below, pick, base) || Scatter()
                                                  : Scatter();
        }
        if (!PickPoint(scene, base, pick)) return true;
        Carry(base, pick);
        baseRaised = true;
        return true;
    }

    // A group the base would hide once it stands in its solved place.
    const JigsawSprite* GroupUnderHomeOf(const JigsawSprite& base) const {
        // A touch finds a piece whose centre lies this close to one of the base's only where
        // the base does not reach.
        const float reach = 0.7f * static_cast<float>(base.GetWidth());
        const std::vector<JigsawSprite*> members = MembersOf(base);
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            if (group.Get() == &base) continue;
            for (const JigsawSprite* piece : MembersOf(*group.Get())) {
                for (const JigsawSprite* member : members) {
                    const plat::Point home = scene.GetPosition(member->GetX(), member->GetY());
                    if (Apart(piece->GetRealPos(), home) < reach) return group.Get();
                }
            }
        }
        return nullptr;
    }

    // One tap on every group that lies over the solved picture, so that each is drawn above
    // the base.
    void RaiseAllAbove(const JigsawSprite& base) {
        const float cell = static_cast<float>(base.GetWidth());
        const int n = scene.GetRows();
        const plat::Point low = scene.GetPosition(0, 0) - plat::Point(cell, cell);
        const plat::Point high = scene.GetPosition(n - 1, n - 1) + plat::Point(cell, cell);
        std::vector<const JigsawSprite*> over;
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            if (group.Get() == &base) continue;
            for (const JigsawSprite* piece : MembersOf(*group.Get())) {
                const plat::Point at = piece->GetRealPos();
                if (at.x > low.x && at.x < high.x && at.y > low.y && at.y < high.y) {
                    over.push_back(group.Get());
                    break;
                }
            }
        }
        // From the bottom up, so that each tap leaves the groups tapped before it reachable.
        for (auto it = over.rbegin(); it != over.rend(); ++it) {
            plat::Point pick;
            if (Won()) return;
            if ((*it)->GetParent() || !PickPoint(scene, **it, pick)) continue;
            if (scene.GetSelected() == *it) player.stepFrames(kTapGapFrames);
            player.tap(DesignOf(scene, pick));
        }
    }

    // The loose group drawn over a piece of hidden goes where it covers nothing.
    bool Uncover(const JigsawSprite& hidden, const JigsawSprite& base) {
        for (const JigsawSprite* piece : MembersOf(hidden)) {
            const plat::Point at = piece->GetRealPos();
            if (!InScreen(DesignOf(scene, at))) continue;
            const JigsawSprite* cover = FirstHit(scene, at);
            if (cover && cover != &base && cover != &hidden && PutAway(*cover, at, base)) {
                return true;
            }
        }
        return false;
    }

    // Drags the group a touch at pick holds to free space; false when there is none.
    bool PutAway(const JigsawSprite& group, const plat::Point& pick, const JigsawSprite& base) {
        plat::Point to;
        if (!FreePlaceFor(group, pick, base, to)) return false;
        if (scene.GetSelected() == &group) player.stepFrames(kTapGapFrames);
        player.drag(DesignOf(scene, pick), DesignOf(scene, to), kDragSteps);
        return true;
    }

    // Pans the board with a drag on empty space until a piece of hidden lying off the screen
    // or under the buttons comes within reach; false when no pan brings one closer.
    bool Reach(const JigsawSprite& hidden) {
        for (const JigsawSprite* piece : MembersOf(hidden)) {
            const plat::Point at = DesignOf(scene, piece->GetRealPos());
            if (InScreen(at)) continue;
            const plat::Point inside(Within(at.x, kReachMargin, 320 - kReachMargin),
                                     Within(at.y, kReachMargin, kHighestTouch - kReachMargin));
            plat::Point from;
            if (!EmptyPoint(inside - at, from)) continue;
            player.drag(from, from + (inside - at), kDragSteps);
            if (Apart(DesignOf(scene, piece->GetRealPos()), at) >= 1) return true;
        }
        return false;
    }

    // A design point where a touch finds no group and from which shift stays on the screen.
    bool EmptyPoint(const plat::Point& shift, plat::Point& out) const {
        for (float y = 4; y < kHighestTouch; y += 4) {
            for (float x = 4; x < 316; x += 4) {
                const plat::Point p(x, y);
                if (InScreen(p + shift) && !FirstHit(scene, FrameOf(scene, p))) {
                    out = p;
                    return true;
                }
            }
        }
        return false;
    }

    // Where a touch holding cover at pick may let it go so that its pieces stay on the
    // screen, clear of every other loose piece; false when no place is clear enough.
    bool FreePlaceFor(const JigsawSprite& cover, const plat::Point& pick, const JigsawSprite& base,
                      plat::Point& out) const {
        const std::vector<JigsawSprite*> members = MembersOf(cover);
        std::vector<plat::Point> others;
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            if (group.Get() == &base || group.Get() == &cover) continue;
            for (const JigsawSprite* piece : MembersOf(*group.Get())) {
                others.push_back(piece->GetRealPos());
            }
        }
        // The base's own cells stay clear until it stands there.
        if (!IsHome(scene, base)) {
            for (const JigsawSprite* piece : MembersOf(base)) {
                others.push_back(scene.GetPosition(piece->GetX(), piece->GetY()));
            }
        }
        const float cell = static_cast<float>(cover.GetWidth());
        const float stride = DesignOf(scene, plat::Point(cell, 0)).x - DesignOf(scene, {}).x;
        float best = 0.8f * cell;
        bool found = false;
        for (float y = 8; y < kHighestTouch - 8; y += stride) {
            for (float x = 8; x < 312; x += stride) {
                const plat::Point to = FrameOf(scene, plat::Point(x, y));
                const float clear = Clearance(members, to - pick, others);
                if (clear <= best) continue;
                best = clear;
                out = to;
                found = true;
                if (best >= kClearCells * cell) return true;
            }
        }
        return found;
    }

    // How far the pieces moved by shift stay from the others; none when one leaves the screen.
    float Clearance(const std::vector<JigsawSprite*>& members, const plat::Point& shift,
                    const std::vector<plat::Point>& others) const {
        float nearest = 1e9f;
        for (const JigsawSprite* piece : members) {
            const plat::Point at = piece->GetRealPos() + shift;
            if (!InScreen(DesignOf(scene, at))) return 0;
            for (const plat::Point& other : others) {
                const float d = Apart(at, other);
                if (d < nearest) nearest = d;
            }
        }
        return nearest;
    }

    bool Scatter() {
        if (++scatters > kMaxScatters) return Fail("no touch reaches a group next to the base");
        player.tap(kRearrangeButton);
        player.stepFrames(kFlightFrames);
        return true;
    }

    // Double taps until the group stands upright; a tap that only selects is the first of two.
    bool TurnUpright(const JigsawSprite& leader) {
        for (int tap = 0; tap < kMaxTurnTaps && leader.GetRotation() != 0; ++tap) {
            if (!scene.IsRotationOn()) return Fail("a group is turned but rotation is off");
            plat::Point pick;
            if (!PickPoint(scene, leader, pick)) return true;
            player.tap(DesignOf(scene, pick));
            if (Won() || leader.GetParent()) return true;
        }
        if (leader.GetRotation() != 0) return Fail("double taps did not turn a group upright");
        return true;
    }

    // Drags the group from pick until its leader stands on its solved cell.
    void Carry(const JigsawSprite& leader, const plat::Point& pick) {
        // A touch soon after a tap on the same group would turn it instead of dragging it.
        if (scene.GetSelected() == &leader) player.stepFrames(kTapGapFrames);
        const plat::Point home = scene.GetPosition(leader.GetX(), leader.GetY());
        const plat::Point to = pick + (home - leader.getPosition());
        player.drag(DesignOf(scene, pick), DesignOf(scene, to), kDragSteps);
    }

    Player& player;
    const Jigsaw::CPlayScene& scene;
    std::string& error;
    const int joinLimit;  // 0: play to the finish
    std::size_t startGroups = 0;
    // A piece of the base; its leader leads the base.
    const JigsawSprite* anchor = nullptr;
    // The base was carried to its place and drawn on top since.
    bool baseRaised = false;
    int scatters = 0;
};

}  // namespace

bool autoplayJigsaw(Player& player, std::string& error, bool& solved, int joins) {
    const auto* game =
        dynamic_cast<const Jigsaw::CPlayScene*>(plat::Director::instance().getRunningScene());
    if (!game) return false;
    solved = Solver(player, *game, error, joins).Run();
    return true;
}

}  // namespace inspect

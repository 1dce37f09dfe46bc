#include <string>
#include <vector>

#include "Autoplay.h"
#include "Board.h"
#include "plat/graph/Director.h"
#include "play/jigsaw/PlayScene.h"

namespace inspect {

namespace {

using Jigsaw::JigsawSprite;

constexpr int kDragSteps = 6;
// Touches above this (design units) could land on the buttons of the statistics row.
constexpr float kHighestTouch = 440;
// Enough frames for a touch on the selected group to count as a new tap, not a second one.
constexpr int kTapGapFrames = 32;
constexpr int kMaxTurnTaps = 8;
constexpr int kFlightFrames = 32;
// Below the solved picture, where a group moved out of the way is put.
constexpr float kAsideY = 30;
constexpr int kMaxScatters = 8;
const plat::Point kRearrangeButton(45, 465);

// A frame point in the design units the touches take.
plat::Point DesignOf(const Jigsaw::CPlayScene& scene, const plat::Point& framePoint) {
    return designPointOf(*scene.GetFrame(), framePoint);
}

bool InScreen(const plat::Point& design) {
    return design.x >= 1 && design.x < 319 && design.y >= 1 && design.y < kHighestTouch;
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
    std::vector<JigsawSprite*> members;
    leader.GetAllSprites(members);
    const float reach = 0.5f * static_cast<float>(leader.GetWidth());
    const float steps[] = {0, -0.5f, 0.5f, -1, 1, -1.1f, 1.1f};
    for (const JigsawSprite* piece : members) {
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
    std::vector<JigsawSprite*> left, right;
    a.GetAllSprites(left);
    b.GetAllSprites(right);
    for (const JigsawSprite* p : left) {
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

// Builds the picture in its solved place around one base group, which is put there first
// and never picked again: a pick draws a group above the others, so the groups dropped onto
// the base afterwards all stay reachable.
class Solver {
public:
    Solver(Player& playing, const Jigsaw::CPlayScene& game, std::string& why, int joins)
        : player(playing), scene(game), error(why), joinLimit(joins) {}

    bool Run() {
        if (scene.GetGroups().empty()) return Fail("the jigsaw board has no pieces");
        // Scattered groups fly for half a second; a flying group would not stay where dropped.
        player.stepFrames(kFlightFrames);
        startGroups = scene.GetGroups().size();
        const JigsawSprite& anchor = *scene.GetPieces().back();
        const std::size_t limit = 6 * scene.GetPieces().size() + 8;
        for (std::size_t step = 0; step < limit; ++step) {
            if (Won() || Joined()) return true;
            if (!Step(LeaderOf(anchor))) return false;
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

    bool Step(const JigsawSprite& base) {
        plat::Point pick;
        if (!IsHome(scene, base)) {
            if (!PickPoint(scene, base, pick)) return Uncover(base);
            if (!TurnUpright(base)) return false;
            if (Won() || base.GetParent()) return true;
            if (const JigsawSprite* below = GroupUnderHomeOf(base)) return MoveAside(*below);
            if (!PickPoint(scene, base, pick)) return true;
            Carry(base, pick);
            TapAllBut(base);
            return true;
        }
        const JigsawSprite* hidden = nullptr;
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            const JigsawSprite& leader = *group.Get();
            if (&leader == &base || !Touches(leader, base)) continue;
            if (!PickPoint(scene, leader, pick)) {
                if (!hidden) hidden = &leader;
                continue;
            }
            if (!TurnUpright(leader)) return false;
            if (!Won() && !leader.GetParent() && PickPoint(scene, leader, pick)) {
                Carry(leader, pick);
            }
            return true;
        }
        if (!hidden) return Fail("no group is left next to the base");
        // The groups that fit lie under others: the one on top goes out of the way, or, when
        // the base hides them, everything is scattered anew and the base put back.
        const JigsawSprite* above = FirstHit(scene, hidden->GetRealPos());
        if (!above || above == &base || !PickPoint(scene, *above, pick)) return Scatter();
        return MoveAway(*above, *hidden, pick);
    }

    // Drags cover by a little over two cells, away from hidden where the screen allows.
    bool MoveAway(const JigsawSprite& cover, const JigsawSprite& hidden, const plat::Point& pick) {
        const float step = 2.4f * static_cast<float>(cover.GetWidth());
        const plat::Point d = pick - hidden.GetRealPos();
        const float sx = d.x < 0 ? -step : step;
        const float sy = d.y < 0 ? -step : step;
        for (const plat::Point by :
             {plat::Point(sx, 0), plat::Point(0, sy), plat::Point(-sx, 0), plat::Point(0, -sy)}) {
            const plat::Point to = DesignOf(scene, pick + by);
            if (!InScreen(to)) continue;
            if (scene.GetSelected() == &cover) player.stepFrames(kTapGapFrames);
            player.drag(DesignOf(scene, pick), to, kDragSteps);
            return true;
        }
        return Scatter();
    }

    // The base lies under other groups or too close to the buttons.
    bool Uncover(const JigsawSprite& base) {
        const JigsawSprite* above = FirstHit(scene, base.GetRealPos());
        plat::Point pick;
        if (above && above != &base && PickPoint(scene, *above, pick)) {
            return MoveAway(*above, base, pick);
        }
        return Scatter();
    }

    bool Scatter() {
        if (++scatters > kMaxScatters) return Fail("no touch reaches a group next to the base");
        player.tap(kRearrangeButton);
        player.stepFrames(kFlightFrames);
        return true;
    }

    // A group the base would hide once it stands in its solved place.
    const JigsawSprite* GroupUnderHomeOf(const JigsawSprite& base) const {
        std::vector<JigsawSprite*> members;
        base.GetAllSprites(members);
        // A touch finds a piece whose centre lies this close to one of the base's only where
        // the base does not reach.
        const float reach = 0.7f * static_cast<float>(base.GetWidth());
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            if (group.Get() == &base) continue;
            std::vector<JigsawSprite*> pieces;
            group.Get()->GetAllSprites(pieces);
            for (const JigsawSprite* member : members) {
                const plat::Point home = scene.GetPosition(member->GetX(), member->GetY());
                for (const JigsawSprite* piece : pieces) {
                    const plat::Point d = piece->GetRealPos() - home;
                    if (d.x < reach && -d.x < reach && d.y < reach && -d.y < reach) {
                        return group.Get();
                    }
                }
            }
        }
        return nullptr;
    }

    // Drags a group down to the strip below the solved picture.
    bool MoveAside(const JigsawSprite& leader) {
        plat::Point pick;
        if (!PickPoint(scene, leader, pick)) {
            return Fail("no touch reaches a group in the way of the base");
        }
        if (scene.GetSelected() == &leader) player.stepFrames(kTapGapFrames);
        const plat::Point from = DesignOf(scene, pick);
        // Already as low as it goes: only a new scatter moves it out of the way.
        if (from.y - kAsideY < 1) return Scatter();
        player.drag(from, plat::Point(from.x, kAsideY), kDragSteps);
        return true;
    }

    // One tap on every other group, so that each is drawn above the base.
    void TapAllBut(const JigsawSprite& base) {
        std::vector<const JigsawSprite*> leaders;
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            if (group.Get() != &base) leaders.push_back(group.Get());
        }
        for (const JigsawSprite* leader : leaders) {
            plat::Point pick;
            if (Won()) return;
            if (leader->GetParent() || !PickPoint(scene, *leader, pick)) continue;
            player.tap(DesignOf(scene, pick));
        }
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

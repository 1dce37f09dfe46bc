#include <string>
#include <vector>

#include "HeadlessHost.h"
#include "plat/graph/Director.h"
#include "play/jigsaw/PlayScene.h"
#include "shell/Enviroment.h"

namespace headless {

namespace {

using Jigsaw::JigsawSprite;

constexpr int kDragSteps = 6;
// Touches above this (design units) could land on the buttons of the statistics row.
constexpr float kHighestTouch = 440;
// Enough frames for a touch on the selected group to count as a new tap, not a second one.
constexpr int kTapGapFrames = 32;
constexpr int kMaxTurnTaps = 8;
constexpr int kFlightFrames = 32;

float Scale() { return static_cast<float>(CEnviroment::Instance()->GetScale()); }

// A frame point in the design units the host's touches take.
plat::Point DesignOf(const Jigsaw::CPlayScene& scene, const plat::Point& framePoint) {
    return scene.GetFrame()->convertToWorldSpace(framePoint) * (1.0f / Scale());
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
    const float steps[] = {0, -0.5f, 0.5f, -1, 1};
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

class Solver {
public:
    Solver(HeadlessHost& host, const Jigsaw::CPlayScene& scene, std::string& error)
        : host(host), scene(scene), error(error) {}

    bool Run() {
        if (scene.GetGroups().empty()) return Fail("the jigsaw board has no pieces");
        // Scattered groups fly for half a second; a flying group would not stay where dropped.
        host.stepFrames(kFlightFrames);
        // Each step joins two groups or brings one home, so twice the pieces is plenty.
        const std::size_t limit = 2 * scene.GetPieces().size() + 4;
        for (std::size_t step = 0; step < limit; ++step) {
            if (Won()) return true;
            if (!Step()) return false;
        }
        return Won() || Fail("the jigsaw is still not solved after " + std::to_string(limit) +
                                 " drops");
    }

private:
    bool Won() const { return plat::Director::instance().getRunningScene() != &scene ||
                              scene.GetGroups().size() <= 1; }

    bool Fail(const std::string& why) {
        error = "autoplay: " + why;
        return false;
    }

    // One group carried home, turned upright first; or, when every group is home already,
    // one dropped where it lies so that it joins its neighbours.
    bool Step() {
        const JigsawSprite* leader = nullptr;
        plat::Point pick;
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            if (!IsHome(scene, *group.Get()) && PickPoint(scene, *group.Get(), pick)) {
                leader = group.Get();
                break;
            }
        }
        if (!leader) return DropOneInPlace();
        if (!TurnUpright(*leader)) return false;
        if (!PickPoint(scene, *leader, pick)) return true;
        return Carry(*leader, pick);
    }

    bool DropOneInPlace() {
        plat::Point pick;
        for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
            if (!IsHome(scene, *group.Get())) {
                return Fail("no touch reaches a group that is not in its place");
            }
            if (PickPoint(scene, *group.Get(), pick)) {
                const std::size_t before = scene.GetGroups().size();
                Carry(*group.Get(), pick);
                if (!Won() && scene.GetGroups().size() == before) {
                    return Fail("a group dropped in its place joined nothing");
                }
                return true;
            }
        }
        return Fail("no touch reaches any group");
    }

    // Double taps until the group stands upright; a tap that only selects is the first of two.
    bool TurnUpright(const JigsawSprite& leader) {
        for (int tap = 0; tap < kMaxTurnTaps && leader.GetRotation() != 0; ++tap) {
            if (!scene.IsRotationOn()) return Fail("a group is turned but rotation is off");
            plat::Point pick;
            if (!PickPoint(scene, leader, pick)) return true;
            host.tap(DesignOf(scene, pick));
            if (Won() || leader.GetParent()) return true;
        }
        if (leader.GetRotation() != 0) return Fail("double taps did not turn a group upright");
        return true;
    }

    // Drags the group from pick until its leader stands on its solved cell.
    bool Carry(const JigsawSprite& leader, const plat::Point& pick) {
        // A touch soon after a tap on the same group would turn it instead of dragging it.
        if (scene.GetSelected() == &leader) host.stepFrames(kTapGapFrames);
        const plat::Point home = scene.GetPosition(leader.GetX(), leader.GetY());
        const plat::Point to = pick + (home - leader.getPosition());
        host.drag(DesignOf(scene, pick), DesignOf(scene, to), kDragSteps);
        return true;
    }

    HeadlessHost& host;
    const Jigsaw::CPlayScene& scene;
    std::string& error;
};

}  // namespace

bool autoplayJigsaw(HeadlessHost& host, std::string& error, bool& solved) {
    const auto* game =
        dynamic_cast<const Jigsaw::CPlayScene*>(plat::Director::instance().getRunningScene());
    if (!game) return false;
    solved = Solver(host, *game, error).Run();
    return true;
}

}  // namespace headless

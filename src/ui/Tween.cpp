/*
 * Runs each kind of change as an action under its own tag, so a new tween can find and finish its
 * predecessor while other kinds play on. The starters check the node, finish the old action, then
 * either skip the motion or hand an action to Run. The on/off switch is kept in the current game
 * world, not here.
 */
#include "ui/Tween.h"

#include "plat/graph/Actions.h"
#include "plat/graph/Node.h"
#include "shell/GameWorld.h"

namespace Tween {

namespace {

// Action tags of the tween kinds; far from the small tags the scenes use.
enum Kind : int { kGlide = 0x7e00, kTurn, kFade, kScale };
// Finish walks this list, so a kind left out of it would keep playing.
constexpr Kind kKinds[] = {kGlide, kTurn, kFade, kScale};

bool Plays(plat::Node* node, float seconds) { return node && seconds > 0 && Enabled(); }

void Run(plat::Node* node, Kind kind, plat::FiniteTimeAction* action) {
    action->setTag(kind);
    node->runAction(action);
}

}  // namespace

void Glide(plat::Node* node, const plat::Point& to, float seconds) {
    if (!node) return;
    // Comes before the Plays test: a glide begun while tweens were on would otherwise overwrite
    // the position set below.
    node->finishActionsByTag(kGlide);
    if (!Plays(node, seconds)) {
        node->setPosition(to);
        return;
    }
    Run(node, kGlide, plat::EaseOut::create(plat::MoveTo::create(seconds, to)));
}

void Turn(plat::Node* node, float degrees, float seconds) {
    if (!node) return;
    node->finishActionsByTag(kTurn);
    if (!Plays(node, seconds)) {
        node->setRotation(degrees);
        return;
    }
    Run(node, kTurn, plat::EaseOut::create(plat::RotateTo::create(seconds, degrees)));
}

void Fade(plat::Node* node, std::uint8_t opacity, float seconds, std::function<void()> done) {
    if (!node) return;
    node->finishActionsByTag(kFade);
    if (!Plays(node, seconds)) {
        node->setOpacity(opacity);
        if (done) done();
        return;
    }
    plat::FiniteTimeAction* fade = plat::FadeTo::create(seconds, opacity);
    // Run tags the whole sequence, so finishing a fade by its tag covers done too.
    if (done) fade = plat::Sequence::create(fade, plat::CallFunc::create(std::move(done)));
    Run(node, kFade, fade);
}

void Scale(plat::Node* node, float scale, float seconds) {
    if (!node) return;
    node->finishActionsByTag(kScale);
    if (!Plays(node, seconds)) {
        node->setScale(scale);
        return;
    }
    Run(node, kScale, plat::EaseOut::create(plat::ScaleTo::create(seconds, scale)));
}

void Pulse(plat::Node* node, float peakScale, float seconds) {
    if (!node) return;
    node->finishActionsByTag(kScale);
    // Nothing to show when it would end where it starts at once.
    if (!Plays(node, seconds)) return;
    // Read only after the old action is finished: a pulse from 1 to 1.2 caught at 1.1 would make
    // 1.1 the new base, and the node would grow with repeated pulses.
    const float base = node->getScale();
    Run(node, kScale,
        plat::Sequence::create(
            plat::EaseOut::create(plat::ScaleTo::create(seconds / 2, base * peakScale)),
            plat::ScaleTo::create(seconds / 2, base)));
}

void Finish(plat::Node* node) {
    if (!node) return;
    for (Kind kind : kKinds) node->finishActionsByTag(kind);
}

bool Enabled() { return CGameWorld::Current().animations; }

void SetEnabled(bool on) { CGameWorld::Current().animations = on; }

}  // namespace Tween

/*
 * Changes a node's properties over time. An action is started on a target, then step() adds up
 * frame time and turns it into a progress t from 0 to 1, which update() maps to a position, scale,
 * rotation or opacity. Actions that begin from the node's present state read it in
 * startWithTarget. EaseOut, Spawn and Sequence drive the actions they wrap through
 * startWithTarget, update and stop, never through step, so the wrapper alone keeps the time.
 */
#include "plat/graph/Actions.h"

#include <algorithm>
#include <cmath>

#include "plat/graph/Node.h"

namespace plat {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() {}

void Action::update(float) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstStep_ = true;
}

void FiniteTimeAction::step(float dt) {
    // Frame time counts from the first frame after the start, so an action of d
    // seconds is done once d seconds of frames have passed.
    firstStep_ = false;
    elapsed_ += dt;
    // With a duration of 2, steps of 0.5 give t = 0.25, 0.5, 0.75 and 1. A zero duration goes
    // straight to 1 without dividing.
    update(duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f);
}

// Before its first step an action of zero duration already has elapsed_ >= duration_; firstStep_
// keeps it from being done until update(1) has run.
bool FiniteTimeAction::isDone() const { return !firstStep_ && elapsed_ >= duration_; }

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

void FadeIn::update(float t) {
    if (target_) target_->setOpacity(std::uint8_t(std::lround(255 * t)));
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

void FadeOut::update(float t) {
    if (target_) target_->setOpacity(std::uint8_t(std::lround(255 * (1 - t))));
}

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime(duration);
    action->autorelease();
    return action;
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(std::uint8_t(std::lround(start_ + (end_ - start_) * t)));
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo(duration, degrees);
    action->autorelease();
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (!target) return;
    start_ = target->getRotation();
    // The remainder lies between -180 and 180, so the node turns the short way: from 350 to 10
    // degrees delta_ is 20, not -340.
    delta_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float t) {
    // Halfway through that turn the rotation is 360. At the end end_ itself is set, so the node
    // finishes at 10 and not at 370.
    if (target_) target_->setRotation(t >= 1 ? end_ : start_ + delta_ * t);
}

EaseOut* EaseOut::create(FiniteTimeAction* inner) {
    if (!inner) return nullptr;
    auto* action = new EaseOut(inner);
    action->autorelease();
    return action;
}

// The duration is read from inner, so create() has to turn null away first.
EaseOut::EaseOut(FiniteTimeAction* inner) : FiniteTimeAction(inner->getDuration()) {
    inner_.reset(inner);
}

EaseOut::~EaseOut() = default;

void EaseOut::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Fast at first, slow towards the end: t = 0.5 gives the inner action 0.75.
void EaseOut::update(float t) { inner_->update(1 - (1 - t) * (1 - t)); }

void EaseOut::stop() {
    inner_->stop();
    FiniteTimeAction::stop();
}

Spawn* Spawn::create(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) return nullptr;
    auto* action = new Spawn(first, second);
    action->autorelease();
    return action;
}

Spawn::Spawn(FiniteTimeAction* first, FiniteTimeAction* second)
    : FiniteTimeAction(std::max(first->getDuration(), second->getDuration())) {
    actions_[0].reset(first);
    actions_[1].reset(second);
}

Spawn::~Spawn() = default;

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    for (auto& action : actions_) action->startWithTarget(target);
}

// Turns the shared t back into seconds and gives each child its own progress. With durations 1 and
// 2, t = 0.25 is 0.5 seconds: 0.5 for the first, 0.25 for the second. The shorter child keeps
// getting 1 until the whole ends, and both are stopped together.
void Spawn::update(float t) {
    const float now = t * getDuration();
    for (auto& action : actions_) {
        const float duration = action->getDuration();
        action->update(t >= 1 || duration <= 0 ? 1.0f : std::min(1.0f, now / duration));
    }
}

void Spawn::stop() {
    for (auto& action : actions_) action->stop();
    FiniteTimeAction::stop();
}

Sequence* Sequence::create(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) return nullptr;
    auto* action = new Sequence(first, second);
    action->autorelease();
    return action;
}

Sequence::Sequence(FiniteTimeAction* first, FiniteTimeAction* second)
    : FiniteTimeAction(first->getDuration() + second->getDuration()) {
    actions_[0].reset(first);
    actions_[1].reset(second);
}

Sequence::~Sequence() = default;

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Neither child is started here: started_ stays -1 until the first update, then holds the
    // index of the running child.
    started_ = -1;
    stopped_[0] = stopped_[1] = false;
}

// With durations 1 and 3, t = 0.5 is 2 seconds: the first child is finished and the second gets
// 1/3. One long step can thus finish the first and move the second.
void Sequence::update(float t) {
    const float firstDuration = actions_[0]->getDuration();
    const float total = getDuration();
    const float now = t * total;
    if (started_ < 0) {
        actions_[0]->startWithTarget(target_);
        started_ = 0;
    }
    if (started_ == 0) {
        const bool firstEnds = now >= firstDuration || t >= 1;
        actions_[0]->update(firstEnds ? 1.0f : (firstDuration > 0 ? now / firstDuration : 1.0f));
        if (!firstEnds) return;
        stopped_[0] = true;
        // The first child is stopped before the second starts, so the second reads its start
        // values from the node as the first left it.
        actions_[0]->stop();
        actions_[1]->startWithTarget(target_);
        started_ = 1;
    }
    const float secondDuration = actions_[1]->getDuration();
    const float local =
        secondDuration > 0 ? std::min(1.0f, (now - firstDuration) / secondDuration) : 1.0f;
    actions_[1]->update(t >= 1 ? 1.0f : std::max(0.0f, local));
}

// Stops the child now running, unless update() has already done so; a child that never started is
// left alone.
void Sequence::stop() {
    if (started_ >= 0 && !stopped_[started_]) {
        stopped_[started_] = true;
        actions_[started_]->stop();
    }
    FiniteTimeAction::stop();
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    called_ = false;
}

// The function runs when the action ends, not when it is stepped. called_ is set before the call,
// so a stop() from inside the function does not run it again.
void CallFunc::stop() {
    FiniteTimeAction::stop();
    if (called_ || !function_) return;
    called_ = true;
    function_();
}

}  // namespace plat

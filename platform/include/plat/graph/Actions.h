#pragma once

#include <cstdint>
#include <functional>

#include "plat/core/Geometry.h"
#include "plat/core/Ref.h"

namespace plat {

class Node;

// Something a node does over time. The action manager calls startWithTarget, then
// step(dt) every frame until isDone(), then stop(). An action removed early
// (Node::stopAction, stopAllActions, cleanup) is dropped without stop().
class Action : public Ref {
public:
    // Binds the action to target (not retained) and records the starting state.
    virtual void startWithTarget(Node* target);
    // The action has ended; a subclass may run a hook here (call the base too).
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Applies progress t (0..1).
    virtual void update(float t);
    virtual bool isDone() const = 0;
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;

private:
    int tag_ = -1;
};

// An action with a duration in seconds. Duration 0 applies update(1) on its first
// step and is then done.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}

private:
    float duration_;
    float elapsed_ = 0;
    bool firstStep_ = true;
};

// Opacity from 0 to 255.
class FadeIn : public FiniteTimeAction {
public:
    static FadeIn* create(float duration);
    void update(float t) override;

protected:
    explicit FadeIn(float duration) : FiniteTimeAction(duration) {}
};

// Opacity from 255 to 0.
class FadeOut : public FiniteTimeAction {
public:
    static FadeOut* create(float duration);
    void update(float t) override;

protected:
    explicit FadeOut(float duration) : FiniteTimeAction(duration) {}
};

// Position from where it is at the start to position (parent's points).
class MoveTo : public FiniteTimeAction {
public:
    static MoveTo* create(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, const Point& position) : FiniteTimeAction(duration), end_(position) {}

private:
    Point start_;
    Point end_;
};

// Scale from where it is at the start to the given scale.
class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : FiniteTimeAction(duration), endX_(scaleX), endY_(scaleY) {}

private:
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

// Changes nothing for its duration: a wait inside a sequence.
class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float duration);

protected:
    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
};

// Opacity from where it is at the start to the given opacity.
class FadeTo : public FiniteTimeAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity) : FiniteTimeAction(duration), end_(opacity) {}

private:
    std::uint8_t start_ = 255;
    std::uint8_t end_;
};

// Rotation from where it is at the start to the given degrees, the short way round (at
// most half a turn); it ends at exactly the given degrees.
class RotateTo : public FiniteTimeAction {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float duration, float degrees) : FiniteTimeAction(duration), end_(degrees) {}

private:
    float start_ = 0;
    float delta_ = 0;
    float end_;
};

// Runs inner (retained) fast at first and slowly into its end: progress t becomes
// 1 - (1 - t)^2. Same duration as inner.
class EaseOut : public FiniteTimeAction {
public:
    // Autoreleased; null when inner is null.
    static EaseOut* create(FiniteTimeAction* inner);
    ~EaseOut() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit EaseOut(FiniteTimeAction* inner);

private:
    RefPtr<FiniteTimeAction> inner_;
};

// first and second (both retained) at the same time; duration is the longer one's, the
// shorter one holds its end meanwhile. Both get stop() when the spawn ends.
class Spawn : public FiniteTimeAction {
public:
    // Autoreleased; null when either action is null.
    static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Spawn(FiniteTimeAction* first, FiniteTimeAction* second);

private:
    RefPtr<FiniteTimeAction> actions_[2];
};

// first, then second (both retained); duration is their sum. When the sequence
// ends, its stop() stops the second action, so a zero-duration action at the end
// gets its stop() exactly when the sequence finishes.
class Sequence : public FiniteTimeAction {
public:
    // Autoreleased; null when either action is null.
    static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Sequence(FiniteTimeAction* first, FiniteTimeAction* second);

private:
    RefPtr<FiniteTimeAction> actions_[2];
    int started_ = -1;
    bool stopped_[2] = {false, false};
};

// A zero-duration action that calls its function when it is stopped: at the end of
// the sequence it closes, or right after its single step when run on its own.
class CallFunc : public FiniteTimeAction {
public:
    static CallFunc* create(std::function<void()> function);
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    explicit CallFunc(std::function<void()> function)
        : FiniteTimeAction(0), function_(std::move(function)) {}

private:
    std::function<void()> function_;
    bool called_ = false;
};

}  // namespace plat

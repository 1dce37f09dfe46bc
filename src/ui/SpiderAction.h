#pragma once

#include <utility>

#include "plat/graph/Actions.h"

// A zero-duration action that calls its delegate when it is stopped: at the end of the
// sequence it closes, or right after its one step when run alone. An action dropped early
// (its node cleaned up) never calls it. The delegate's object must outlive the action.
template <class Delegate>
class CSpiderAction : public plat::FiniteTimeAction {
public:
    // Autoreleased.
    static CSpiderAction* create(Delegate delegate) {
        auto* action = new CSpiderAction(std::move(delegate));
        action->autorelease();
        return action;
    }

    void startWithTarget(plat::Node* target) override {
        plat::FiniteTimeAction::startWithTarget(target);
        called = false;
    }

    void stop() override {
        plat::FiniteTimeAction::stop();
        if (called) return;
        // Set first: the delegate may remove the node that runs this action.
        called = true;
        delegate();
    }

private:
    explicit CSpiderAction(Delegate d) : plat::FiniteTimeAction(0), delegate(std::move(d)) {}

    Delegate delegate;
    bool called = false;
};

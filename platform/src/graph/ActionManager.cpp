/*
 * Runs actions on nodes, grouped in one element per target that holds the node, its pause flag and
 * its actions. addAction starts an action, update steps it and stops it when done, and the remove
 * methods drop it. Hooks called from an action may add or remove actions while update is looping,
 * so slots are emptied in place and compact() clears them out afterwards. The updating_ flag is
 * what puts that clean-up off.
 */
#include "plat/graph/ActionManager.h"

#include <algorithm>

#include "plat/graph/Actions.h"
#include "plat/graph/Node.h"
#include "plat/render/RenderDevice.h"

namespace plat {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) {
    for (Element& e : elements_)
        if (e.target.get() == target) return &e;
    return nullptr;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    for (const Element& e : elements_)
        if (e.target.get() == target) return &e;
    return nullptr;
}

// The paused argument counts just for a target without an element yet; an existing element keeps
// its own flag. During update(), an action added to the element being stepped, or to a new
// element, lies past the counts taken there and gets its first step on the next update.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        elements_.emplace_back();
        element = &elements_.back();
        element->target.reset(target);
        element->paused = paused;
    }
    element->actions.emplace_back(action);
    action->startWithTarget(target);
}

// Drops the action without update(1) or stop(), so a CallFunc removed this way is not called.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Element& e : elements_) {
        auto it = std::find(e.actions.begin(), e.actions.end(), action);
        if (it != e.actions.end()) {
            // Slots are cleared, not erased, so a running update keeps its place.
            it->reset();
            if (!updating_) compact();
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (RefPtr<Action>& a : element->actions) a.reset();
    if (!updating_) compact();
}

// Brings the target's actions with this tag to their end state at once. They are taken out of
// their slots first, because update(1) and stop() can run code that changes the element list. The
// element pointer must not be used after compact(), which may erase it.
void ActionManager::finishActionsByTag(Node* target, int tag) {
    Element* element = find(target);
    if (!element) return;
    std::vector<RefPtr<Action>> finishing;
    for (RefPtr<Action>& a : element->actions) {
        if (a && a->getTag() == tag) {
            finishing.push_back(a);
            a.reset();
        }
    }
    if (finishing.empty()) return;
    // Keep the node alive through the stop hooks: one may remove it.
    RefPtr<Node> alive = element->target;
    if (!updating_) compact();
    RenderDevice::markChanged();
    for (RefPtr<Action>& action : finishing) {
        action->update(1);
        action->stop();
    }
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return std::size_t(std::count_if(element->actions.begin(), element->actions.end(),
                                     [](const RefPtr<Action>& a) { return bool(a); }));
}

void ActionManager::update(float dt) {
    updating_ = true;
    const std::size_t elementCount = elements_.size();
    for (std::size_t i = 0; i < elementCount; ++i) {
        if (elements_[i].paused) continue;
        // Keep the node alive while its actions run: a stop hook may remove it.
        RefPtr<Node> target = elements_[i].target;
        const std::size_t actionCount = elements_[i].actions.size();
        for (std::size_t k = 0; k < actionCount; ++k) {
            // elements_ may grow meanwhile, so index again every time.
            RefPtr<Action> action = elements_[i].actions[k];
            // An earlier action's hook may have removed this action or paused the target since the
            // loop began, so both are tested again for each slot.
            if (!action || elements_[i].paused) continue;
            // A running action counts as a visible change, whatever it steps.
            RenderDevice::markChanged();
            action->step(dt);
            // If step() removed the action, its slot is empty now and stop() must not run. The
            // slot is emptied before stop(), so code in the stop hook no longer finds the action
            // here.
            if (action->isDone() && elements_[i].actions[k] == action) {
                elements_[i].actions[k].reset();
                action->stop();
            }
        }
    }
    updating_ = false;
    compact();
}

// Paused elements do not count, nor do emptied slots, which can remain while an update is running.
bool ActionManager::hasRunningActions() const {
    return std::any_of(elements_.begin(), elements_.end(), [](const Element& e) {
        return !e.paused && std::any_of(e.actions.begin(), e.actions.end(),
                                        [](const RefPtr<Action>& a) { return bool(a); });
    });
}

void ActionManager::compact() {
    for (Element& e : elements_)
        e.actions.erase(std::remove_if(e.actions.begin(), e.actions.end(),
                                       [](const RefPtr<Action>& a) { return !a; }),
                        e.actions.end());
    // Releasing a node can destroy it, whose destructor calls back into this
    // manager; move the finished elements out before letting go of them.
    std::vector<Element> finished;
    for (std::size_t i = 0; i < elements_.size();) {
        if (elements_[i].actions.empty()) {
            finished.push_back(std::move(elements_[i]));
            // Erasing moves the next element to index i, so i advances just when nothing was
            // erased.
            elements_.erase(elements_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    finished.clear();
}

void ActionManager::removeAllActions() {
    for (Element& e : elements_)
        for (RefPtr<Action>& a : e.actions) a.reset();
    if (!updating_) compact();
}

}  // namespace plat

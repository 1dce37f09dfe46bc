#pragma once

#include <cstddef>
#include <vector>

#include "plat/core/Ref.h"

namespace plat {

class Action;
class Node;

// Runs the actions of all nodes. Holds a reference to each action and to each node
// that has actions; a finished action gets stop() and is released.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    // Starts action on target (both retained); a paused target's actions wait.
    void addAction(Action* action, Node* target, bool paused);
    // Drops action without stop(); safe while actions are being stepped.
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    // Brings every action of target with the tag to its end at once: each applies its
    // end (update(1)), is removed and gets stop(). Actions these stops add keep running.
    void finishActionsByTag(Node* target, int tag);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    // Steps every action of every unpaused target by dt seconds. Actions added
    // meanwhile start stepping with the next call.
    void update(float dt);
    void removeAllActions();
    // True while an action of an unpaused target is still to step.
    bool hasRunningActions() const;

private:
    struct Element {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void compact();

    std::vector<Element> elements_;
    bool updating_ = false;
};

}  // namespace plat

/*
 * Lets tests check in what order the platform calls nodes, scenes and actions. Each probe appends
 * its name and an event to the single list behind journal(), which tests read directly or through
 * noted(). Nothing here empties that list, so a test that compares all of it must clear it first.
 */
#pragma once

#include <string>
#include <vector>

#include "plat/graph/Actions.h"
#include "plat/graph/Node.h"
#include "plat/graph/Scene.h"

namespace graphtest {

// Shared record of what probe objects did, in order.
inline std::vector<std::string>& journal() {
    // One list for the whole program, built on first use. It has no lock, so probes belong on one
    // thread.
    static std::vector<std::string> entries;
    return entries;
}

// A node that notes its lifetime, entering, leaving, updates and draws in journal().
class ProbeNode : public plat::Node {
public:
    // The constructor is private and the new node goes to autorelease(), so callers must not
    // delete it.
    static ProbeNode* create(const std::string& name) {
        auto* node = new ProbeNode(name);
        node->autorelease();
        return node;
    }
    ~ProbeNode() override { journal().push_back(name_ + " destroyed"); }
    void onEnter() override {
        // Noted after the base call here but before it in onExit(), so anything the base call
        // journals comes before "enter" and after "exit".
        plat::Node::onEnter();
        journal().push_back(name_ + " enter");
    }
    void onExit() override {
        journal().push_back(name_ + " exit");
        plat::Node::onExit();
    }
    void update(float dt) override {
        journal().push_back(name_ + " update");
        // Set before the callback, so onUpdate can read the current step.
        lastDt = dt;
        if (onUpdate) onUpdate();
    }
    void draw(plat::Renderer&) override {
        journal().push_back(name_ + " draw");
        lastOpacity = drawOpacity();
    }
    // -1 means no update yet; 0 would not do, since a frame may have a dt of 0.
    float lastDt = -1;
    float lastOpacity = -1;
    std::function<void()> onUpdate;

private:
    explicit ProbeNode(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// The scene counterpart of ProbeNode, noting lifetime, entering and leaving but not updates or
// draws.
class ProbeScene : public plat::Scene {
public:
    static ProbeScene* create(const std::string& name) {
        auto* scene = new ProbeScene(name);
        scene->autorelease();
        return scene;
    }
    ~ProbeScene() override { journal().push_back(name_ + " destroyed"); }
    void onEnter() override {
        plat::Scene::onEnter();
        journal().push_back(name_ + " enter");
    }
    void onExit() override {
        journal().push_back(name_ + " exit");
        plat::Scene::onExit();
    }

private:
    explicit ProbeScene(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// A zero-duration action like the game's end-of-sequence hooks: it reports in stop().
class StopHook : public plat::FiniteTimeAction {
public:
    static StopHook* create(const std::string& name) {
        auto* action = new StopHook(name);
        action->autorelease();
        return action;
    }
    void stop() override {
        plat::FiniteTimeAction::stop();
        journal().push_back(name_ + " stopped");
    }

private:
    explicit StopHook(std::string name) : plat::FiniteTimeAction(0), name_(std::move(name)) {}
    std::string name_;
};

// True when journal() holds entry.
inline bool noted(const std::string& entry) {
    // Entries must match whole: "a" does not find "a enter".
    for (const std::string& e : journal())
        if (e == entry) return true;
    return false;
}

}  // namespace graphtest

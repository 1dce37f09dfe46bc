/*
 * Checks that runtimes nest: the newest is current, and when it ends the one before returns with
 * its own settings. The static instance() calls lead to objects of the current runtime. A probe
 * scene records its last steps to show that they happen before its runtime stops being current.
 */
#include "plat/system/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/core/AutoreleasePool.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/system/FileUtils.h"

namespace {

// Notes how it ended, and whether its own runtime was current at each step.
class EndingScene : public plat::Scene {
public:
    // Lives outside the scene, as it is read after the scene is gone. Both vectors grow together,
    // so equal indexes belong to the same step.
    struct Log {
        std::vector<std::string> steps;
        std::vector<bool> inItsRuntime;
    };
    EndingScene(Log& log, const plat::Runtime& runtime) : log_(log), runtime_(runtime) {}
    ~EndingScene() override { note("destroyed"); }
    void onExit() override {
        plat::Scene::onExit();
        note("exit");
    }
    void cleanup() override {
        plat::Scene::cleanup();
        note("cleanup");
    }

private:
    void note(const char* step) {
        log_.steps.push_back(step);
        log_.inItsRuntime.push_back(&plat::Runtime::current() == &runtime_);
    }
    Log& log_;
    const plat::Runtime& runtime_;
};

TEST(Runtime, TheOneMadeLastIsCurrentAndTheOneBeforeComesBackWithItsSettings) {
    plat::Runtime outer;
    plat::FileUtils::setWritablePath("/outer/");
    EXPECT_EQ(&plat::Runtime::current(), &outer);
    {
        plat::Runtime inner;
        EXPECT_EQ(&plat::Director::instance(), &inner.director());
        EXPECT_EQ(&plat::TouchDispatcher::instance(), &inner.touches());
        EXPECT_EQ(plat::FileUtils::getWritablePath(), "") << "a new runtime starts empty";
        plat::FileUtils::setWritablePath("/inner/");
    }
    EXPECT_EQ(&plat::Director::instance(), &outer.director());
    EXPECT_EQ(plat::FileUtils::getWritablePath(), "/outer/");
}

TEST(Runtime, ItsEndEndsTheRunningSceneFirstWhileItIsStillCurrent) {
    EndingScene::Log log;
    {
        plat::Runtime runtime;
        auto* scene = new EndingScene(log, runtime);
        plat::Director::instance().runWithScene(scene);
        // Drops the reference from new, leaving the scene to the director. The retain below is
        // then matched by autorelease, so the scene is destroyed only once both the director and
        // the pool have let go.
        scene->release();
        scene->retain();
        scene->autorelease();  // still pooled when the runtime ends
        EXPECT_EQ(plat::AutoreleasePool::instance().size(), 1u);
    }
    EXPECT_EQ(log.steps, (std::vector<std::string>{"exit", "cleanup", "destroyed"}));
    EXPECT_EQ(log.inItsRuntime, (std::vector<bool>{true, true, true}));
}

}  // namespace

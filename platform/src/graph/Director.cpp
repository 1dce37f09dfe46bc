#include "plat/graph/Director.h"

#include "plat/core/AutoreleasePool.h"
#include "plat/core/Clock.h"
#include "plat/graph/Scene.h"
#include "plat/graph/View.h"
#include "plat/system/Runtime.h"

namespace plat {

Director& Director::instance() { return Runtime::current().director(); }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || pending_) {
        replaceScene(scene);
        return;
    }
    running_.reset(scene);
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        pending_ = nullptr;
        runWithScene(scene);
        return;
    }
    pending_.reset(scene);
}

void Director::applyPendingScene() {
    if (!pending_) return;
    RefPtr<Scene> old = std::move(running_);
    running_ = std::move(pending_);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    // The director's reference goes here, so the old scene is destroyed before the
    // new one enters unless someone else still holds it.
    old = nullptr;
    if (running_ && !running_->isRunning()) running_->onEnter();
}

Size Director::getWinSize() const { return view_ ? view_->getDesignSize() : Size(); }

void Director::pause() { paused_ = true; }

void Director::resume() {
    paused_ = false;
    // The time spent paused is not one long frame.
    haveLastTime_ = false;
}

void Director::mainLoop() {
    const double now = Clock::now();
    double dt = haveLastTime_ ? now - lastTime_ : 0;
    if (dt < 0) dt = 0;
    lastTime_ = now;
    haveLastTime_ = true;
    mainLoop(float(dt));
}

void Director::mainLoop(float dt) {
    if (!(dt >= 0)) dt = 0;
    applyPendingScene();
    if (!paused_) {
        actionManager_.update(dt);
        scheduler_.update(dt);
    }
    drawScene();
    AutoreleasePool::instance().drain();
}

void Director::drawScene() {
    if (!renderer_.beginFrame(view_)) return;
    if (running_) running_->visit(renderer_, AffineTransform::identity(), 1.0f);
    renderer_.endFrame();
}

void Director::end() {
    RefPtr<Scene> pending = std::move(pending_);
    RefPtr<Scene> running = std::move(running_);
    if (running) {
        if (running->isRunning()) running->onExit();
        running->cleanup();
    }
    running = nullptr;
    pending = nullptr;
    paused_ = false;
    haveLastTime_ = false;
    AutoreleasePool::instance().drain();
}

}  // namespace plat

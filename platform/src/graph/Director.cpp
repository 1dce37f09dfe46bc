#include "plat/graph/Director.h"

#include <limits>

#include "plat/core/AutoreleasePool.h"
#include "plat/core/Clock.h"
#include "plat/graph/Scene.h"
#include "plat/graph/View.h"
#include "plat/render/RenderDevice.h"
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
    RenderDevice::markChanged();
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
    lastFrameDrawn_ = drawEveryFrame_ || changedSinceDrawn();
    if (lastFrameDrawn_) drawFrame();
    AutoreleasePool::instance().drain();
}

bool Director::changedSinceDrawn() const {
    return !everDrawn_ || drawnChanges_ != RenderDevice::changeCount();
}

double Director::secondsUntilNextFrame() const {
    if (pending_ || changedSinceDrawn() || (!paused_ && actionManager_.hasRunningActions()))
        return 0;
    return paused_ ? std::numeric_limits<double>::max() : scheduler_.secondsUntilDue();
}

void Director::drawFrame() {
    everDrawn_ = true;
    if (renderer_.beginFrame(view_)) {
        if (running_) running_->visit(renderer_, AffineTransform::identity(), 1.0f);
        renderer_.endFrame();
    }
    // Counted after drawing: what changes while drawing (a label rendered again for a new
    // device, a texture uploaded on first use) is already in this frame.
    drawnChanges_ = RenderDevice::changeCount();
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

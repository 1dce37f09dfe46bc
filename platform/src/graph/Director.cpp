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

void Director::replaceScene(Scene* scene) { replaceScene(scene, 0); }

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (!scene) return;
    if (!running_) {
        pending_ = nullptr;
        pendingFade_ = 0;
        runWithScene(scene);
        return;
    }
    pending_.reset(scene);
    pendingFade_ = fadeSeconds > 0 ? fadeSeconds : 0;
}

bool Director::isChangingScene() const { return (pending_ && pendingFade_ > 0) || fadeLeft_ > 0; }

void Director::applyPendingScene() {
    if (!pending_) return;
    if (pendingFade_ > 0) {
        startFade(pendingFade_);
    } else {
        stopFade();
    }
    pendingFade_ = 0;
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

void Director::startFade(float seconds) {
    // Drawn into a new picture, since the one fading now is part of what is shown. The screen
    // is opaque, and so is its picture.
    RefPtr<Texture> picture = RefPtr<Texture>::adopt(new Texture());
    const int width = RenderDevice::width(), height = RenderDevice::height();
    const bool drawn = RenderDevice::hasDevice() &&
                       picture->initOpaqueRenderTarget(width, height) &&
                       renderer_.beginPicture(*picture, view_);
    if (drawn) {
        drawScene();
        renderer_.endPicture();
    }
    fadePicture_ = drawn ? picture : nullptr;
    fadeSeconds_ = fadeLeft_ = seconds;
}

void Director::advanceFade(float dt) {
    if (fadeLeft_ <= 0) return;
    fadeLeft_ -= dt;
    // Frames of float seconds leave crumbs: a fade of 15 frames ends on the 15th.
    if (fadeLeft_ < 1e-4f) stopFade();
    RenderDevice::markChanged();
}

void Director::stopFade() {
    fadeLeft_ = 0;
    fadePicture_ = nullptr;
}

void Director::drawScene() {
    if (running_) running_->visit(renderer_, AffineTransform::identity(), 1.0f);
    if (fadePicture_) renderer_.drawOverOutput(*fadePicture_, fadeLeft_ / fadeSeconds_);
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
        advanceFade(dt);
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
    const bool moving = actionManager_.hasRunningActions() || fadeLeft_ > 0;
    if (pending_ || changedSinceDrawn() || (!paused_ && moving)) return 0;
    return paused_ ? std::numeric_limits<double>::max() : scheduler_.secondsUntilDue();
}

void Director::drawFrame() {
    everDrawn_ = true;
    if (renderer_.beginFrame(view_)) {
        drawScene();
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
    pendingFade_ = 0;
    stopFade();
    paused_ = false;
    haveLastTime_ = false;
    AutoreleasePool::instance().drain();
}

}  // namespace plat

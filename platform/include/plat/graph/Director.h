#pragma once

#include "plat/core/Geometry.h"
#include "plat/core/Ref.h"
#include "plat/graph/ActionManager.h"
#include "plat/graph/Scheduler.h"
#include "plat/render/Renderer.h"
#include "plat/render/Texture.h"

namespace plat {

class Scene;
class View;

// Runs the scene on screen, one frame per mainLoop call. A frame: a pending scene
// replacement takes effect; unless paused, actions, a scene cross-fade, then scheduled
// updates advance by dt; the running scene is drawn (when a rendering device exists) if anything on
// screen changed since it was last drawn (RenderDevice::markChanged); the autorelease pool is
// drained.
class Director {
public:
    static Director& instance();

    // Starts with scene (retained) when nothing runs yet; otherwise same as replaceScene.
    void runWithScene(Scene* scene);
    // Shows scene (retained) from the start of the next frame on. The scene it
    // replaces then gets onExit and cleanup and loses the director's reference. A
    // later request in the same frame wins; the earlier one is released unseen.
    void replaceScene(Scene* scene);
    // The same, cross-faded over fadeSeconds (0: at once): the replaced scene still goes
    // when the new one enters, but a picture of what was on screen then fades out over the
    // new scene. Touches that begin between this call and the fade's end go nowhere
    // (TouchDispatcher).
    void replaceScene(Scene* scene, float fadeSeconds);
    // True while a cross-faded replacement waits to enter or its fade runs.
    bool isChangingScene() const;
    // The scene being shown (a pending replacement does not count yet), or null.
    Scene* getRunningScene() const { return running_.get(); }

    // While paused, frames draw but neither actions nor updates advance.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Seconds between frames wanted by the game; hosts pace their loop with it.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // One frame with dt = Clock::now() since the previous call (0 on the first call
    // and after resume; never negative).
    void mainLoop();
    // One frame with the given dt in seconds.
    void mainLoop(float dt);
    // Draws the running scene now, changed or not (a screenshot, a window the system
    // asked to repaint).
    void drawFrame();
    // Draws every frame, changed or not: the cost of drawing, measured against drawing only
    // what changed.
    void setDrawEveryFrame(bool always) { drawEveryFrame_ = always; }
    // True when the last mainLoop drew.
    bool lastFrameDrawn() const { return lastFrameDrawn_; }
    // Seconds until a frame has something to do: 0 while a change waits to be drawn, a
    // scene waits to enter or an action runs; else when the next scheduled update is due.
    double secondsUntilNextFrame() const;

    // The view used to map design points to the surface. Not owned; null clears it.
    void setView(View* view) { view_ = view; }
    View* getView() const { return view_; }
    // The design size of the view in points (empty without a view).
    Size getWinSize() const;
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    // The renderer of the last frame (its draw counters tell which path drew).
    const Renderer& getRenderer() const { return renderer_; }
    Renderer& getRenderer() { return renderer_; }

    // Ends the running and pending scenes (onExit, cleanup, release), drains the
    // pool and leaves the director empty and unpaused. For shutdown and tests.
    void end();

private:
    friend class Runtime;
    Director() = default;
    void applyPendingScene();
    bool changedSinceDrawn() const;
    // Takes a picture of what is shown now, to fade out over seconds.
    void startFade(float seconds);
    void advanceFade(float dt);
    void stopFade();
    // The running scene and, over it, what is left of the fading picture.
    void drawScene();

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    float pendingFade_ = 0;
    // Seconds of the fade running and what is left of them; the picture is null when no
    // device could hold it (the fade then only holds touches back).
    float fadeSeconds_ = 0;
    float fadeLeft_ = 0;
    RefPtr<Texture> fadePicture_;
    bool paused_ = false;
    double animationInterval_ = 1.0 / 60;
    bool haveLastTime_ = false;
    bool lastFrameDrawn_ = false;
    bool drawEveryFrame_ = false;
    bool everDrawn_ = false;
    unsigned drawnChanges_ = 0;
    double lastTime_ = 0;
    View* view_ = nullptr;
    Scheduler scheduler_;
    ActionManager actionManager_;
    Renderer renderer_;
};

}  // namespace plat

/*
 * Makes autoreleased scenes of the view's design size, or of the default size without a view.
 */
#include "platform/Scene.h"

#include "platform/Director.h"
#include "platform/View.h"

namespace plat {

// Retain the result to keep it past the pool's next drain.
Scene* Scene::create() {
    Scene* scene = new Scene();
    scene->autorelease();
    return scene;
}

Scene::Scene() {
    if (const View* view = Director::instance().getView()) setContentSize(view->getDesignSize());
}

}  // namespace plat

/*
 * Builds a scene node that takes the view's design size as its content size, provided the director
 * already has a view when the scene is constructed.
 */
#include "plat/graph/Scene.h"

#include "plat/graph/Director.h"
#include "plat/graph/View.h"

namespace plat {

Scene* Scene::create() {
    Scene* scene = new Scene();
    scene->autorelease();
    return scene;
}

Scene::Scene() {
    if (const View* view = Director::instance().getView()) setContentSize(view->getDesignSize());
}

}  // namespace plat

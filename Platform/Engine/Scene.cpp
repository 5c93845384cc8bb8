/*
 * Builds a node whose content size is set once, from the director's window size, during init.
 */
#include "Engine/Scene.h"

#include "Engine/Director.h"

namespace engine {

Scene* Scene::create() {
    Scene* scene = new Scene();
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine

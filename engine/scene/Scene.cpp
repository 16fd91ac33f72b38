#include "engine/scene/Scene.h"

#include "engine/base/Director.h"

namespace engine {

Scene::Scene() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(true);
}

Scene* Scene::create() { return createObject<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine

/*
 * Answers, for a scene root, which cameras exist, which nodes each one draws and which lights are
 * visible. Every query walks the tree afresh, parents before children, and returns raw pointers it
 * does not retain, so a result is good only until the tree changes. The default camera is held
 * apart from the children, from init() until the destructor.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/3d/BaseLight.h"
#include "engine/3d/Camera.h"
#include "engine/base/Director.h"

namespace engine {

namespace {

// Hidden cameras are collected too; getDrawLists() drops them.
void collectCameras(const Node* node, std::vector<Camera*>& out) {
    for (Node* child : node->getChildren()) {
        if (auto* camera = dynamic_cast<Camera*>(child)) out.push_back(camera);
        collectCameras(child, out);
    }
}

void collectDrawn(Node* node, unsigned short flag, std::vector<Node*>& out) {
    for (Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        const bool drawn = !dynamic_cast<Camera*>(child) && !dynamic_cast<BaseLight*>(child);
        // A mask mismatch skips only this node: mask 1 against flag 2 gives 0, yet its children
        // are still tested. A hidden node, by contrast, prunes its whole subtree.
        if (drawn && (child->getCameraMask() & flag)) out.push_back(child);
        collectDrawn(child, flag, out);
    }
}

void collectLights(const Node* node, std::vector<BaseLight*>& out) {
    for (Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (auto* light = dynamic_cast<BaseLight*>(child)) out.push_back(light);
        collectLights(child, out);
    }
}

}  // namespace

Scene::Scene() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(true);
}

Scene::~Scene() {
    if (defaultCamera_) defaultCamera_->release();
}

Scene* Scene::create() { return createObject<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    defaultCamera_ = Camera::createDefault(getContentSize());
    if (!defaultCamera_) return false;
    // Balanced by the release in the destructor.
    defaultCamera_->retain();
    return true;
}

std::vector<Camera*> Scene::getCameras() const {
    std::vector<Camera*> cameras;
    if (defaultCamera_) cameras.push_back(defaultCamera_);
    collectCameras(this, cameras);
    // Stable, so cameras of equal depth keep tree order, with the default camera ahead of them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->getDepth() < b->getDepth(); });
    return cameras;
}

std::vector<Scene::DrawList> Scene::getDrawLists() const {
    std::vector<DrawList> lists;
    if (!isVisible()) return lists;
    for (Camera* camera : getCameras()) {
        // A camera under a hidden node draws nothing.
        bool shown = camera->isVisible();
        // Visibility is not inherited through isVisible(), so each ancestor is checked.
        for (const Node* p = camera->getParent(); shown && p; p = p->getParent()) shown = p->isVisible();
        if (!shown) continue;
        DrawList list;
        list.camera = camera;
        collectDrawn(const_cast<Scene*>(this), static_cast<unsigned short>(camera->getCameraFlag()), list.nodes);
        lists.push_back(std::move(list));
    }
    return lists;
}

std::vector<BaseLight*> Scene::getLights() const {
    std::vector<BaseLight*> lights;
    if (isVisible()) collectLights(this, lights);
    return lights;
}

}  // namespace engine

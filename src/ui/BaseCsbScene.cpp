/*
 * Gives a scene the layer's centred layout loading and a lookup of nodes by name.
 */
#include "ui/BaseCsbScene.h"

#include <new>

#include "core/KelTool.h"
#include "ui/BaseCsbLayer.h"

BaseCsbScene* BaseCsbScene::create() {
    auto* scene = new (std::nothrow) BaseCsbScene();
    // The empty path makes initCsb fail, so init is not reached and the new scene is deleted
    // below.
    if (scene && scene->initCsb("") && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

BaseCsbScene::~BaseCsbScene() { KelTool::kelLog("rm this"); }

bool BaseCsbScene::init() { return engine::Scene::init(); }

bool BaseCsbScene::initCsb(const std::string& path) {
    engine::Node* root = BaseCsbLayer::addCentredLayout(this, path);
    if (!root) return false;
    // Set only after a successful load; a failed one leaves the earlier value.
    layoutRoot = root;
    return true;
}

engine::Node* BaseCsbScene::getNodeByName(const std::string& name) { return KelTool::getNodeByName(name, this); }

engine::Node* BaseCsbScene::getNodeByName(const std::string& name, engine::Node* start) {
    return KelTool::getNodeByName(name, start);
}

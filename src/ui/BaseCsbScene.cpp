#include "ui/BaseCsbScene.h"

#include <new>

#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"

BaseCsbScene* BaseCsbScene::create() {
    auto* scene = new (std::nothrow) BaseCsbScene();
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
    if (path.empty()) return false;
    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(path);
    if (!root) return false;
    layoutRoot = root;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    layoutRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layoutRoot->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    layoutRoot->setLocalZOrder(1);
    addChild(layoutRoot, 1);
    return true;
}

engine::Node* BaseCsbScene::getNodeByName(const std::string& name) { return KelTool::getNodeByName(name, this); }

engine::Node* BaseCsbScene::getNodeByName(const std::string& name, engine::Node* start) {
    return KelTool::getNodeByName(name, start);
}

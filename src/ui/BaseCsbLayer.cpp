/*
 * Loads a layout file into a layer and then runs the subclass hooks in a fixed order.
 * createWithCsb calls initCsb first and init second, so the hooks can already find the layout's
 * nodes by name. The touch listener made in initClick serves until onExit takes it away.
 */
#include "ui/BaseCsbLayer.h"

#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/loader/LayoutLoader.h"

BaseCsbLayer* BaseCsbLayer::create() { return createWithCsb<BaseCsbLayer>(""); }

BaseCsbLayer::~BaseCsbLayer() = default;

bool BaseCsbLayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    initData();
    initClick();
    return true;
}

void BaseCsbLayer::initClick() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    if (!touchListener) return;
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void BaseCsbLayer::onExit() {
    KelTool::kelLog("name == %s", getName().c_str());
    getEventDispatcher()->removeEventListenersForTarget(this, false);
    // The removal above ends the registration, so the pointer is cleared rather than left on a
    // listener that may be gone.
    touchListener = nullptr;
    engine::Layer::onExit();
}

// Both failures return before host is touched. With the anchor in the middle, a visible size of
// 1280 x 720 puts the layout's centre at (640, 360), whatever the layout's own size.
engine::Node* BaseCsbLayer::addCentredLayout(engine::Node* host, const std::string& path) {
    if (path.empty()) return nullptr;
    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(path);
    if (!root) return nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    root->setLocalZOrder(1);
    host->addChild(root, 1);
    return root;
}

bool BaseCsbLayer::initCsb(const std::string& path) {
    engine::Node* root = addCentredLayout(this, path);
    if (!root) return false;
    layoutRoot = root;
    return true;
}

engine::Node* BaseCsbLayer::getNodeByName(const std::string& name) { return KelTool::getNodeByName(name, this); }

engine::Node* BaseCsbLayer::getNodeByName(const std::string& name, engine::Node* start) {
    return KelTool::getNodeByName(name, start);
}

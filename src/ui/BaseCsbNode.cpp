/*
 * Builds a node around a layout and gives it the layout's size; createWithCsb loads the layout
 * before init runs the hooks.
 */
#include "ui/BaseCsbNode.h"

#include "core/KelTool.h"
#include "engine/loader/LayoutLoader.h"

BaseCsbNode* BaseCsbNode::create() { return createWithCsb<BaseCsbNode>(""); }

BaseCsbNode::~BaseCsbNode() = default;

bool BaseCsbNode::init() {
    if (!engine::Node::init()) return false;
    initUI();
    initData();
    initClick();
    return true;
}

bool BaseCsbNode::initCsb(const std::string& path) {
    if (path.empty()) return false;
    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(path);
    if (!root) return false;
    layoutRoot = root;
    const engine::Size size = layoutRoot->getContentSize();
    layoutRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // A 200 x 80 layout gets its centre at (100, 40), so it covers the node's own rectangle from
    // corner to corner. The node takes the same size below, so bounds read from it match the
    // layout's.
    layoutRoot->setPosition(size.width * 0.5f, size.height * 0.5f);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(size);
    layoutRoot->setLocalZOrder(1);
    addChild(layoutRoot, 1);
    return true;
}

engine::Node* BaseCsbNode::getNodeByName(const std::string& name) { return KelTool::getNodeByName(name, this); }

engine::Node* BaseCsbNode::getNodeByName(const std::string& name, engine::Node* start) {
    return KelTool::getNodeByName(name, start);
}

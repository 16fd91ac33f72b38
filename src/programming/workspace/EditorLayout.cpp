/*
 * Shared helpers for the editor's popups: loading a layout into a host, switching nodes on and
 * off, animating them, and handling touches and closing. They keep no state of their own and work
 * on the nodes passed in.
 */
#include "programming/workspace/EditorLayout.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "ui/LayerMask.h"
#include "ui/VisibleRect.h"

engine::Node* EditorLayout::addCentred(engine::Node* host, const std::string& path, const std::string& name,
                                       int zOrder) {
    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(path);
    if (!root) return nullptr;
    // With the anchor in the middle, the position below centres the layout whatever its size.
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(VisibleRect::center());
    root->setName(name);
    host->addChild(root, zOrder);
    return root;
}

bool EditorLayout::addMask(engine::Node* host) {
    LayerMask* mask = LayerMask::create();
    if (!mask) return false;
    // Order -1 draws the mask beneath the host's children of order 0 and up.
    host->addChild(mask, -1);
    return true;
}

void EditorLayout::setActive(engine::Node* node, bool on) {
    if (!node) return;
    node->setVisible(on);
    // Plain nodes have no enabled state, so only widgets get the second switch.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) widget->setEnabled(on);
}

void EditorLayout::pulse(engine::Node* node) {
    if (!node) return;
    // Grows to 1.2 times the size in 0.4 seconds, then reverses, so each cycle ends at the
    // starting scale.
    auto* grow = engine::ScaleBy::create(0.4f, 1.2f);
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse())));
}

// Removal can release the popup, so a caller should not touch it afterwards.
void EditorLayout::close(engine::Node* popup) {
    VoiceManager::getInstance()->playVoice(VOICE_CLOSE, false);
    popup->removeFromParent();
}

float EditorLayout::fontSize(float chinese, float other) {
    const int language = CommonManager::getInstance()->language;
    return language == LANGUAGE_CH || language == LANGUAGE_HK ? chinese : other;
}

void EditorLayout::listenTouches(engine::Node* node, bool ended) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [node](engine::Touch* t, engine::Event* e) { return node->onTouchBegan(t, e); };
    // Without the ended flag, the node's onTouchEnded is not called through this listener.
    if (ended) listener->onTouchEnded = [node](engine::Touch* t, engine::Event* e) { node->onTouchEnded(t, e); };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

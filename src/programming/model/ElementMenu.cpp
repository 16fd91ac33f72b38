/*
 * Turns a touch on a palette block into either a palette scroll or a new canvas block that follows
 * the finger. The start of the touch only checks whether a block may be given out; the first clear
 * direction of movement then settles which of the two it is. A created block is handed over as the
 * selected block of ElementOperation, which the move and end handlers use from then on. At the end
 * the block is deleted or dropped, and the selection is cleared.
 */
#include "programming/model/ElementMenu.h"

#include <cmath>

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/ui/ImageView.h"
#include "platform/AudioService.h"
#include "platform/DataTolstatService.h"
#include "programming/model/ElementImage.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace {

// The point is taken into the node's own space, so the node's position and scale are accounted
// for. Edges count as inside, and a null node contains nothing, so a missing ancestor makes the
// touch fail.
bool insideNode(const engine::Node* node, const engine::Vec2& world) {
    if (!node) return false;
    const engine::Vec2 p = node->convertToNodeSpace(world);
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= node->getContentSize().width && p.y <= node->getContentSize().height;
}

// A kind missing from this list is dragged out without the recording check in onTouchBegan.
bool needsMicrophone(eElementIndex kind) {
    return kind == ELEMENT_WHEN_LOUDER || kind == ELEMENT_SOUND_LEVEL || kind == ELEMENT_WHEN_VOICE;
}

}  // namespace

ElementMenu* ElementMenu::create() { return engine::createObject<ElementMenu>(); }

ElementMenu::ElementMenu() = default;

bool ElementMenu::init() {
    if (!ElementUnit::init()) return false;
    setType(ELEMENT_TYPE_PALETTE);
    return true;
}

// The pieces must exist before listeners can be put on them, so the base class builds first.
void ElementMenu::initElementByIndex(eElementIndex index) {
    ElementUnit::initElementByIndex(index);
    listenOnImages(this, false);
}

// Returning false gives the touch up, so no move or end follows for it. The checks with a prompt
// come last, so a touch outside the block or the visible palette shows no message.
bool ElementMenu::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    ElementOperation* operation = ElementOperation::getInstance();
    ProgrammingMainLayer* screen = operation->getCruProgrammingMainLayer();
    if (!getIsTouch() || !screen || !screen->getShowMune()) return false;
    isCreate_ = false;
    isScroll_ = false;
    // The rectangle tests below would accept a hidden block, so the parent's visibility is checked
    // on its own.
    if (getParent() && !getParent()->isVisible()) return false;
    touchBeganPoint_ = touch->getLocation();
    engine::Node* image = event ? event->getCurrentTarget() : nullptr;
    // Inside the touched piece and inside the palette's visible area, three levels up.
    engine::Node* area = getParent() && getParent()->getParent() ? getParent()->getParent()->getParent() : nullptr;
    if (!insideNode(image, touchBeganPoint_) || !insideNode(area, touchBeganPoint_)) return false;
    engine::log("%f===onTouchBegan===%f", touchBeganPoint_.x, touchBeganPoint_.y);
    // With exactly 100 blocks listed the touch still goes on; from 101 it is refused.
    if (operation->getElementArr().size() > kMaxCanvasBlocks) {
        showFullTip();
        return false;
    }
    if (needsMicrophone(getIndex()) && !AudioService::getInstance()->isAudioEnable()) {
        showTip(0);
        return false;
    }
    VoiceManager::getInstance()->playVoice(VOICE_DRAG);
    return true;
}

// Distances are measured from where the touch began, not from the last event. With dx 30 and dy 15
// a block is created, as 30 > 25; with dx 30 and dy 20 nothing is decided yet; with dx 30 and dy
// 21 it is a scroll. Once a scroll, the touch creates no block any more.
void ElementMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
    touchMovedPoint_ = touch->getLocation();
    const float dx = std::fabs(touchMovedPoint_.x - touchBeganPoint_.x);
    const float dy = std::fabs(touchMovedPoint_.y - touchBeganPoint_.y);
    ElementOperation* operation = ElementOperation::getInstance();
    if (dx > dy + 10 && !isCreate_ && !isScroll_) {
        createElement();
        changeStateImplement(true);
        // createElement makes no block without a canvas, so the selection is checked before use.
        if (ElementUnit* created = operation->getSelectElementUnit()) {
            // Half transparent and above siblings of order 0 while dragged; onTouchEnded sets both
            // back.
            created->setOpacity(180);
            created->setLocalZOrder(1);
        }
        if (ProgrammingMainLayer* screen = operation->getCruProgrammingMainLayer()) {
            screen->hideMune();
            screen->showLayerColor(true);
        }
        isCreate_ = true;
    }
    if (!isCreate_) {
        if (dy > 20) isScroll_ = true;
        return;
    }
    if (isScroll_) return;
    // The event that creates the block also gets here, so the block follows the finger from its
    // first step. Detection runs after the move so that it works with the new position.
    operation->moveElement(touch->getDelta());
    operation->detectUpdate(0.0f);
}

void ElementMenu::onTouchEnded(engine::Touch* touch, engine::Event*) {
    ElementOperation* operation = ElementOperation::getInstance();
    ElementUnit* created = operation->getSelectElementUnit();
    if (isCreate_ && !isScroll_ && created) {
        // Holds the block through deleteSelf and the clearing of the selection.
        const engine::RefPtr<ElementUnit> keep(created);
        changeSelectState(false);
        created->setOpacity(255);
        created->setLocalZOrder(0);
        const engine::Vec2 location = touch->getLocation();
        ProgrammingMainLayer* screen = operation->getCruProgrammingMainLayer();
        // The delete area is tested before the drop, so a drop there takes nothing else along.
        if (operation->getRectDelete().containsPoint(location)) {
            operation->removeElementSign();
            VoiceManager::getInstance()->playVoice(VOICE_DELETE);
            created->removeFromParentElement();
            created->deleteSelf();
        } else {
            // The selection stays set until the drop is done, as moveToTarget is not told which
            // block to move.
            operation->moveToTarget();
            engine::log("%f===onTouchEnded===%f", location.x, location.y);
            if (ProMethodGuideLayer* guide = screen ? screen->getMethodGuideLayer() : nullptr) guide->nextGuide();
            // Only a block that is kept gets here; one dropped on the delete area is never added.
            operation->addElementUnitSingle(created);
        }
        operation->setSelectElementUnit(nullptr);
        operation->resetElementZoom();
        if (screen) screen->showLayerColor(false);
    }
    isCreate_ = false;
    isScroll_ = false;
}

// A cancelled drag ends like a released one: the block is dropped or deleted at the last location.
void ElementMenu::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

// Without a canvas this returns early and leaves the selection as it was, though the event has
// been recorded.
void ElementMenu::createElement() {
    DataTolstatService::getInstance()->recordCalculateEvent("createElement", getIndex());
    ElementOperation* operation = ElementOperation::getInstance();
    engine::Node* canvas = operation->getCruEditingLayer();
    ElementNormal* block = canvas ? ElementNormal::create() : nullptr;
    if (!block) return;
    // The new block starts exactly over the palette block: its position goes from the palette
    // parent's space to world space and from there into the canvas, which may be scrolled or
    // scaled.
    const engine::Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    block->setPosition(canvas->convertToNodeSpace(world));
    canvas->addChild(block);
    block->initElementByIndex(getIndex());
    // The title is copied after the kind is built, so the palette block's current title is the one
    // that stays.
    block->setTitleText(getTitleText());
    operation->setSelectElementUnit(block);
}

void ElementMenu::showFullTip() {
    // Not the microphone prompt: its OK would open the recording setting for a full canvas.
    CommonManager* common = CommonManager::getInstance();
    ElementOperation::getInstance()->showDialog(common->getStringByName("toast"), common->getStringByName("elementFull"),
                                                [](int) {}, true, "dialog");
}

void ElementMenu::showTip(int) {
    CommonManager* common = CommonManager::getInstance();
    ElementOperation::getInstance()->showDialog(common->getStringByName("toast"), common->getStringByName("microphoneOn"),
                                                [](int button) {
                                                    // Any button other than 1 just leaves the setting as
                                                    // it is.
                                                    if (button == 1) AudioService::getInstance()->settingAuidoEnable();
                                                },
                                                false, "dialog");
}

/*
 * Lets a canvas block be picked up by holding it, dragged, and then dropped or deleted, and tests
 * whether another dragged block can dock on it. A touch starts a timer; only when that has fired
 * do moves count, and the first of them takes the block out of its chain. While dragging,
 * detection leaves its finding in the shared ElementOperation: the block hit, the mouth piece if
 * there is one, and the marker. Releasing the finger drops the block through that same object, or
 * deletes it over the delete area.
 */
#include "programming/model/ElementNormal.h"

#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/action/EaseAction.h"
#include "engine/action/JumpBy.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/ui/ImageView.h"
#include "programming/model/ElementImage.h"
#include "programming/model/ElementOperation.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace {

// Names the hold timer, so that leaving the piece or lifting the finger cancels this timer and no
// other.
constexpr const char* kHoldKey = "updateTime";

// Whether the point lies in the rectangle, edges included.
bool inside(const engine::Vec2& p, float x, float y, float width, float height) {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
}

bool insideNode(const engine::Node* node, const engine::Vec2& world) {
    if (!node) return false;
    const engine::Vec2 p = node->convertToNodeSpace(world);
    return inside(p, 0.0f, 0.0f, node->getContentSize().width, node->getContentSize().height);
}

}  // namespace

ElementNormal* ElementNormal::create() { return engine::createObject<ElementNormal>(); }

ElementNormal::ElementNormal() = default;

bool ElementNormal::init() {
    if (!ElementUnit::init()) return false;
    setType(ELEMENT_TYPE_CANVAS);
    return true;
}

void ElementNormal::initElementByIndex(eElementIndex index) {
    ElementUnit::initElementByIndex(index);
    listenOnImages(this, true);
}

bool ElementNormal::inDeleteArea(const engine::Vec2& location) {
    return ElementOperation::getInstance()->getRectDelete().containsPoint(location);
}

bool ElementNormal::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    ElementOperation* operation = ElementOperation::getInstance();
    ProgrammingMainLayer* screen = operation->getCruProgrammingMainLayer();
    // Blocks stay fixed while the program runs.
    if (!getIsTouch() || (screen && screen->getRunElement())) return false;
    isLongTouch_ = false;
    touchBeganPoint_ = touch->getLocation();
    engine::Node* image = event ? event->getCurrentTarget() : nullptr;
    if (!insideNode(image, touchBeganPoint_)) return false;
    if (operation->getIsCopy()) {
        // The tap is used up by the copy; copy mode ends with it.
        if (ElementUnit* copy = copyElement()) copy->orderChildren();
        return false;
    }
    // The touch is accepted at once but does nothing until the timer fires, so a short tap moves
    // no block.
    scheduleOnce([this](float dt) { updateTime(dt); }, kHoldSeconds, kHoldKey);
    const engine::Vec2 local = image->convertToNodeSpace(touchBeganPoint_);
    // On an "Image_1" 200 wide, a press at x = 99 is a left press and one at x = 100 is not. A
    // press on a piece with another name is not one either.
    isPressLeft_ = image->getName() == "Image_1" && local.x < image->getContentSize().width / 2;
    if (isPressLeft_) isTouchLeft_ = true;
    return true;
}

// Runs once the finger has rested long enough, and from here on onTouchMoved drags. No link is
// changed yet; that waits for the first move.
void ElementNormal::updateTime(float) {
    isLongTouch_ = true;
    if (isPressLeft_) {
        changeSelectState(true);
    } else {
        // The jump has no displacement, so the block hops 15 up and lands where it was.
        runAction(engine::EaseAction::bounceOut(engine::JumpBy::create(0.06f, engine::Vec2(), 15.0f, 1)));
        setOpacity(180);
        setLocalZOrder(1);
        // The values in the slots are blocks of their own and need their own call.
        if (ElementUnit* value = getChildrenCentr()) value->changeStateImplement(true);
        if (ElementUnit* value = getChildrenCentr2()) value->changeStateImplement(true);
    }
    if (ProgrammingMainLayer* screen = ElementOperation::getInstance()->getCruProgrammingMainLayer()) {
        screen->hideMune();
    }
}

void ElementNormal::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    touchMovedPoint_ = touch->getLocation();
    // A finger that slides off the piece before the timer fires gives up the pick-up. Once it has
    // fired, there is nothing left to cancel and the drag goes on outside the piece.
    if (!insideNode(event ? event->getCurrentTarget() : nullptr, touchMovedPoint_)) unschedule(kHoldKey);
    if (!isLongTouch_) return;
    ElementOperation* operation = ElementOperation::getInstance();
    ProgrammingMainLayer* screen = operation->getCruProgrammingMainLayer();
    // Detaching is done once per drag, on the first move; the flag is cleared when the touch ends.
    if (!getIsStartMove()) {
        setIsStartMove(true);
        VoiceManager::getInstance()->playVoice(VOICE_DRAG);
        operation->setSelectElementUnit(this);
        ElementUnit* top = nullptr;
        if (ElementUnit* parent = getElementParent()) {
            // The top of the chain is looked up before the block leaves it, because the way up
            // goes through the parent link that is about to be cut.
            top = parent->getMostElementParent();
            removeFromParentElement();
        }
        if (isTouchLeft_) {
            // The blocks below travel along; this block heads no mouth any more.
            setElementParent(nullptr);
            setAnnexImage(nullptr);
        } else {
            disconnectLink();
        }
        // Laid out once the chain has closed over the gap.
        if (top) top->orderChildren();
        if (screen) screen->showLayerColor(true);
    }
    engine::Node* canvas = operation->getCruEditingLayer();
    // The finger's step is in screen units and the block moves in canvas units. At a canvas scale
    // of 0.5, a step of 10 has to move the block by 20 to stay under the finger. A missing canvas
    // or a zero scale counts as 1.
    const float scale = canvas && canvas->getScale() != 0.0f ? canvas->getScale() : 1.0f;
    setElementMove(touch->getDelta() / scale);
    operation->detectUpdate(0.0f);
}

void ElementNormal::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Deleting this block may drop its last reference; it stays alive until the handler is done.
    const engine::RefPtr<ElementNormal> keep(this);
    ElementOperation* operation = ElementOperation::getInstance();
    if (isLongTouch_) {
        changeSelectState(false);
        isTouchLeft_ = false;
        // The delete area is tested before the drop, so the blocks after the marker stay where
        // they are and only the dragged tree goes.
        const bool deleting = inDeleteArea(touch->getLocation());
        if (deleting) {
            operation->removeElementSign();
        } else {
            operation->moveToTarget();
        }
        // Cleared only after the drop, since moveToTarget is called without naming a block.
        operation->setSelectElementUnit(nullptr);
        if (deleting) {
            VoiceManager::getInstance()->playVoice(VOICE_DELETE);
            // After a hold without any move the block is still linked to its parent, so it is
            // taken out of the chain before it is deleted.
            removeFromParentElement();
            deleteSelf();
        }
        setIsStartMove(false);
        operation->resetElementZoom();
        if (ProgrammingMainLayer* screen = operation->getCruProgrammingMainLayer()) screen->showLayerColor(false);
        if (deleting) {
            isLongTouch_ = false;
            return;
        }
    }
    // After a short tap the timer is still running; left alone, it would pick the block up with no
    // finger on it.
    unschedule(kHoldKey);
    isLongTouch_ = false;
}

// A cancelled drag still has to end in a drop or a deletion, or the block would stay detached and
// selected.
void ElementNormal::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

// Records this block as the docking target and shows the marker at the point, given in this
// block's coordinates. The comparison comes before the new target is stored, otherwise it would
// never see a change. Going from one slot to another of the same block does not count as one.
bool ElementNormal::hit(eMoveType type, const engine::Vec2& point) {
    ElementOperation* operation = ElementOperation::getInstance();
    operation->setIsChangeDetect(operation->getDetectElementUnit() != this);
    operation->setDetectElementUnit(this);
    operation->showElementSign(convertToWorldSpace(point), type);
    return true;
}

// Tests the dragged block's own position, not the finger's, against each piece in turn; the first
// piece that fits wins.
bool ElementNormal::detectElement(ElementUnit* dragged) {
    if (!dragged) return false;
    ElementOperation* operation = ElementOperation::getInstance();
    engine::Node* draggedParent = dragged->getParent();
    const engine::Vec2 world =
        draggedParent ? draggedParent->convertToWorldSpace(dragged->getPosition()) : dragged->getPosition();
    // A marker block, an empty slot or a block of another class never counts as a nested target.
    auto nestedHit = [dragged](ElementUnit* value) {
        auto* nested = dynamic_cast<ElementNormal*>(value);
        return nested && nested->getType() != ELEMENT_TYPE_SIGN && nested->detectElement(dragged);
    };

    for (const engine::RefPtr<ElementImage>& ref : getImages()) {
        ElementImage* piece = ref.get();
        engine::ui::ImageView* image = piece->getImage();
        if (!image) continue;
        const engine::Vec2 p = image->convertToNodeSpace(world);
        const float w = image->getContentSize().width;
        const float h = image->getContentSize().height;

        // For a piece with an open slot this branch ends in a return or a continue, so a dragged
        // value is not tested for docking above or below that piece.
        if (dragged->getIsLoadCentr() && getIsOpenCentr() && piece->getIsOpenCentr()) {
            // A value held over a slot whose value offers a slot of its own goes in there.
            if (nestedHit(getChildrenCentr())) return false;
            // With a single slot the whole picture is the target, not just the slot's own area.
            if (!piece->getIsOpenCentr2()) {
                if (inside(p, 0.0f, 0.0f, w, h)) {
                    operation->setIsGroupDetect(false);
                    return hit(MOVE_INTO_CENTR, piece->getPointTargetCentr());
                }
                continue;
            }
            if (nestedHit(getChildrenCentr2())) return false;
            // The right half is tested first, so the middle line belongs to the second slot: at a
            // width of 200, x = 100 goes there and x = 99 into the first.
            if (inside(p, 0.5f * w, 0.0f, 0.5f * w, h)) {
                operation->setIsGroupDetect(false);
                return hit(MOVE_INTO_CENTR2, piece->getPointTargetCentr2());
            }
            if (inside(p, 0.0f, 0.0f, 0.5f * w, h)) {
                operation->setIsGroupDetect(false);
                return hit(MOVE_INTO_CENTR, piece->getPointTargetCentr());
            }
            continue;
        }
        // The band reaches past the picture to the left and below, so a rough aim is enough. For a
        // piece 200 by 100 it covers x from -60 to 200 and y from -25 to 95.
        if (dragged->getIsOpenTop() && piece->getIsOpenBottom()) {
            const float x0 = static_cast<float>(-0.3 * w);
            const float y0 = -0.25f * h;
            const float bandWidth = static_cast<float>(1.3 * w);
            const float bandHeight = static_cast<float>(1.2 * h);
            if (inside(p, x0, y0, bandWidth, bandHeight)) {
                // A piece without a mouth stores null, which clears a mouth piece recorded by an
                // earlier hit; otherwise the drop could still refer to that mouth.
                const bool mouth = getIsGroup() && piece->getIsGroupImage();
                operation->setDetectElementImage(mouth ? piece : nullptr);
                operation->setIsGroupDetect(mouth);
                return hit(MOVE_BELOW, piece->getPointTargetBottom());
            }
        }
        // Only a block without a parent can take one above it; inside a chain that place is
        // already filled. The area is one piece height above the top edge, for a height of 100 y
        // from 100 to 200, so it does not overlap the band for docking below.
        if (dragged->getIsOpenBottom() && piece->getIsOpenTop() && !getElementParent()) {
            if (inside(p, 0.0f, h, w, h)) {
                operation->setIsGroupDetect(false);
                return hit(MOVE_ABOVE, image->getPosition());
            }
        }
    }
    return false;
}

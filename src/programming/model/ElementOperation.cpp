/*
 * Keeps the ordered list of canvas blocks, finds where a dragged block would land, and starts,
 * steps and stops the program. During a drag, moveElement shifts the blocks and detectUpdate asks
 * the listed blocks in turn; a hit leads to showElementSign, which links a marker block into the
 * target's tree through resetSignLink. A drop ends in moveToTarget, which hands the marker's links
 * to the dragged block, or in removeElementSign, which takes the marker out again. These steps
 * share the dragged block, target, mouth and move type, so those must be set before the marker is
 * linked.
 */
#include "programming/model/ElementOperation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>

#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementImage.h"
#include "programming/model/ProgrammingData.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementSign.h"
#include "programming/model/ElementUnit.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "ui/DialogFactory.h"

// The function-local static is built on the first call and never deleted, so the colour handler
// registered by the constructor can call back at any later time.
ElementOperation* ElementOperation::getInstance() {
    static ElementOperation* instance = new ElementOperation();
    return instance;
}

ElementOperation::ElementOperation() {
    // A module reporting its colour recolours every motor block.
    CommonManager::getInstance()->setMotorColorHandler(
        [](int color) { ElementOperation::getInstance()->changeMotorColor(color); });
}
ElementOperation::~ElementOperation() = default;

// Storing a block here takes no reference. Code that goes on using one across calls that may free
// it holds its own RefPtr, as detectUpdate and moveToTarget do.
ElementUnit* ElementOperation::getSelectElementUnit() const { return selectElementUnit_.get(); }
void ElementOperation::setSelectElementUnit(ElementUnit* block) { selectElementUnit_ = block; }
ElementUnit* ElementOperation::getDetectElementUnit() const { return detectElementUnit_.get(); }
void ElementOperation::setDetectElementUnit(ElementUnit* block) { detectElementUnit_ = block; }
ElementImage* ElementOperation::getDetectElementImage() const { return detectElementImage_.get(); }
void ElementOperation::setDetectElementImage(ElementImage* piece) { detectElementImage_ = piece; }
ProgrammingMainLayer* ElementOperation::getCruProgrammingMainLayer() const { return cruProgrammingMainLayer_.get(); }
void ElementOperation::setCruProgrammingMainLayer(ProgrammingMainLayer* screen) { cruProgrammingMainLayer_ = screen; }
ElementSign* ElementOperation::getElementSign() const { return elementSign_.get(); }
void ElementOperation::setElementSign(ElementSign* sign) { elementSign_ = sign; }
ElementUnit* ElementOperation::getStartElement() const { return startElement_.get(); }
void ElementOperation::setStartElement(ElementUnit* block) { startElement_ = block; }

void ElementOperation::list(ElementUnit* block) {
    elementArr_.emplace_back(block);
    // The tick is told of each change to the list: an append here, relist after a removal, clear
    // when the list is emptied. Code that edits elementArr_ directly would leave the two out of
    // step.
    tick_.listed(block->getTickSlot());
}

void ElementOperation::addElementUnitSingle(ElementUnit* block) {
    if (block) list(block);
}

// Lists the block before what hangs from it, so a chain A, B, C is entered in that order. The
// links must form a tree: there is no check for blocks already visited, so a loop would recurse
// without end and a block reached twice would be listed twice.
void ElementOperation::addElementUnit(ElementUnit* block) {
    if (!block) return;
    list(block);
    addElementUnit(block->getChildrenBottom());
    addElementUnit(block->getChildrenCentr());
    addElementUnit(block->getChildrenCentr2());
    if (!block->getIsGroup()) return;
    for (const engine::RefPtr<ElementImage>& piece : block->getImages()) addElementUnit(piece->getChildrenElement());
}

void ElementOperation::removeElementUnit(ElementUnit* block) {
    // The entries go at the end of this call, so a block whose last reference they hold is still
    // there while its links are cleared.
    std::vector<engine::RefPtr<ElementUnit>> removed;
    // The partition is stable because list order has meaning: it decides which block is offered a
    // dragged one first and which link resetElementCollapse keeps.
    auto keep = std::stable_partition(elementArr_.begin(), elementArr_.end(),
                                      [block](const engine::RefPtr<ElementUnit>& e) { return e.get() != block; });
    std::move(keep, elementArr_.end(), std::back_inserter(removed));
    elementArr_.erase(keep, elementArr_.end());
    if (!removed.empty()) tick_.relist(elementArr_);
    // Runs even if the block had no entry, as its neighbours may still point at it. With null it
    // returns at once.
    cleanElement(block);
}

// The block's own links stay as they are; only what the other listed blocks hold is cleared. A
// block that is not in the list keeps its pointer to this one.
void ElementOperation::cleanElement(ElementUnit* block) {
    if (!block) return;
    for (const engine::RefPtr<ElementUnit>& entry : elementArr_) {
        ElementUnit* other = entry.get();
        if (other == block) continue;
        if (other->getElementParent() == block) other->setElementParent(nullptr);
        if (other->getChildrenCentr() == block) other->setChildrenCentr(nullptr);
        if (other->getChildrenCentr2() == block) other->setChildrenCentr2(nullptr);
        if (other->getChildrenBottom() == block) other->setChildrenBottom(nullptr);
        if (!other->getIsGroup()) continue;
        for (const engine::RefPtr<ElementImage>& piece : other->getImages()) {
            if (piece->getChildrenElement() == block) piece->clearChildrenElement();
        }
    }
}

void ElementOperation::cleanAllElement() {
    // Removing a block from the canvas must not free it while the list is walked.
    const std::vector<engine::RefPtr<ElementUnit>> blocks = std::move(elementArr_);
    // A moved-from vector is only guaranteed to be in some valid state, so it is emptied
    // explicitly before the removals below can reach the list again.
    elementArr_.clear();
    tick_.clear();
    for (const engine::RefPtr<ElementUnit>& block : blocks) {
        if (block->getIndex() == ELEMENT_MOTOR_SPEED) {
            block->setChildrenBottom(nullptr);
        } else {
            block->removeFromParentAndCleanup(true);
        }
    }
    clearDragState();
}

void ElementOperation::resetData() {
    tick_.clear();
    elementArr_.clear();
    clearDragState();
    cruProgrammingMainLayer_.reset();
    cruEditingLayer_.reset();
}

// A screen that goes away mid-drag or with a list open leaves nothing behind for the next one.
void ElementOperation::clearDragState() {
    // Besides the weak pointers, the flags and the move type go back to their starting values,
    // since a marker flag left on would describe a marker that no longer exists.
    selectElementUnit_.reset();
    detectElementUnit_.reset();
    detectElementImage_.reset();
    elementSign_.reset();
    isShowSign_ = false;
    isGroupDetect_ = false;
    cruShowListView_.reset();
    moveType_ = MOVE_BELOW;
}

void ElementOperation::changeCruShowListView() {
    engine::Node* list = cruShowListView_.get();
    engine::Node* p1 = list ? list->getParent() : nullptr;
    engine::Node* p2 = p1 ? p1->getParent() : nullptr;
    engine::Node* p3 = p2 ? p2->getParent() : nullptr;
    // The node raised is three levels above the list, and each level is checked, so a list that is
    // not attached that deep changes nothing.
    if (p3) p3->setLocalZOrder(2);
}

void ElementOperation::moveMotionStreak(ElementUnit*) {}

// --- dragging and dropping

void ElementOperation::moveElement(const engine::Vec2& delta) {
    ElementUnit* dragged = getSelectElementUnit();
    if (!dragged) return;
    engine::Node* canvas = getCruEditingLayer();
    // Touch deltas are in screen units, so they are divided by the canvas zoom: at scale 0.5 a
    // delta of 10 moves the block by 20 canvas units and it stays under the finger. Without a
    // canvas, or at scale 0, the divisor is 1.
    const float scale = canvas && canvas->getScale() != 0.0f ? canvas->getScale() : 1.0f;
    dragged->setElementMove(delta / scale);
}

void ElementOperation::detectUpdate(float) {
    ElementUnit* dragged = getSelectElementUnit();
    if (!dragged) return;
    const engine::RefPtr<ElementUnit> keep(dragged);
    // The blocks travelling with the dragged one are no targets: landing on one would link the
    // tree into itself.
    std::unordered_set<const ElementUnit*> travelling;
    std::vector<ElementUnit*> pending{dragged};
    while (!pending.empty()) {
        ElementUnit* block = pending.back();
        pending.pop_back();
        // Null links are pushed unchecked and dropped here. A block already in the set is not
        // expanded again, so the walk ends even if links meet or form a loop.
        if (!block || !travelling.insert(block).second) continue;
        pending.push_back(block->getChildrenBottom());
        pending.push_back(block->getChildrenCentr());
        pending.push_back(block->getChildrenCentr2());
        for (const engine::RefPtr<ElementImage>& piece : block->getImages()) pending.push_back(piece->getChildrenElement());
    }
    // A block may be listed while it detects; the list is walked by position.
    for (size_t i = 0; i < elementArr_.size(); ++i) {
        ElementUnit* block = elementArr_[i].get();
        if (travelling.count(block) != 0) continue;
        auto* candidate = dynamic_cast<ElementNormal*>(block);
        // The first hit ends the pass, so of two overlapping candidates the one listed earlier
        // wins, and the marker it shows is left alone.
        if (candidate && candidate->detectElement(dragged)) return;
    }
    // Reached only when no block was hit.
    if (getIsShowSign()) removeElementSign();
}

void ElementOperation::unlinkSign(ElementSign* sign) {
    sign->removeFromParentElement();
    // The topmost block is looked up before disconnectLink and laid out after it. If the marker is
    // itself the top, there is no tree above it to close up.
    ElementUnit* top = sign->getMostElementParent();
    sign->disconnectLink();
    if (top != sign) top->orderChildren();
}

// The node is detached last because that may drop its final reference; callers hold a RefPtr to
// the marker for the whole call. Pass false for forgetTarget when the marker is being replaced,
// since the newly found target and mouth are still needed to link the next one.
void ElementOperation::discardSign(ElementSign* sign, bool forgetTarget) {
    if (ElementUnit* value = sign->getChildrenCentr()) value->deleteSelf();
    cleanElement(sign);
    elementSign_.reset();
    isShowSign_ = false;
    if (forgetTarget) {
        isGroupDetect_ = false;
        detectElementImage_.reset();
        detectElementUnit_.reset();
    }
    sign->removeFromParentAndCleanup(true);
}

void ElementOperation::removeElementSign() {
    ElementSign* sign = getElementSign();
    if (!sign) {
        isShowSign_ = false;
        return;
    }
    const engine::RefPtr<ElementSign> keep(sign);
    unlinkSign(sign);
    discardSign(sign, true);
}

void ElementOperation::showElementSign(const engine::Vec2& point, eMoveType type) {
    // A marker that has gone some other way is not on show any more.
    if (getIsShowSign() && !getElementSign()) isShowSign_ = false;
    if (getIsShowSign()) {
        // Same target as before: the marker stays where it is, and the new point and type are
        // ignored.
        if (!getIsChangeDetect()) return;
        if (ElementSign* old = getElementSign()) {
            const engine::RefPtr<ElementSign> keep(old);
            // The tree the marker leaves closes up behind it.
            unlinkSign(old);
            discardSign(old, false);
        }
        elementSign_.reset();
        isShowSign_ = false;
    }
    ElementUnit* dragged = getSelectElementUnit();
    engine::Node* canvas = getCruEditingLayer();
    if (!dragged || !canvas) return;
    ElementSign* sign = ElementSign::create();
    if (!sign) return;
    isShowSign_ = true;
    // The type and the marker are stored before resetSignLink runs, because it takes both from the
    // members and not from arguments.
    moveType_ = type;
    elementSign_ = sign;
    sign->setPosition(canvas->convertToNodeSpace(point));
    canvas->addChild(sign);
    sign->initElementByIndex(dragged->getIndex());
    sign->setTitleText(dragged->getTitleText());
    sign->setOpacity(50);
    if (ElementUnit* value = sign->getChildrenCentr()) value->setOpacity(50);
    sign->cretChildrenSign();
    resetSignLink();
}

void ElementOperation::resetSignLink() {
    ElementSign* sign = getElementSign();
    ElementUnit* target = getDetectElementUnit();
    if (!sign || !target) return;
    switch (moveType_) {
        case MOVE_ABOVE:
            // The marker becomes the target's parent and is raised by its own height to sit on
            // top: at y -200 with height 60 it moves to -140. It returns without laying out the
            // target's tree.
            sign->addChildrenElement(target);
            sign->setPositionY(sign->getPositionY() + sign->getImageSize().height);
            return;
        case MOVE_BELOW:
            if (getIsGroupDetect() && getDetectElementImage()) {
                ElementImage* mouth = getDetectElementImage();
                // The mouth's present first block goes below the marker before the marker takes
                // its place; done the other way round, the mouth would already name the marker and
                // the old chain would be lost.
                if (ElementUnit* head = mouth->getChildrenElement()) {
                    sign->addChildrenElement(head);
                } else {
                    sign->setChildrenBottom(nullptr);
                }
                sign->setElementParent(target);
                sign->setAnnexImage(mouth);
                mouth->setChildrenElement(sign);
            } else {
                // The block below is read and hung under the marker first, so A, B becomes A,
                // marker, B.
                if (ElementUnit* below = target->getChildrenBottom()) sign->addChildrenElement(below);
                target->addChildrenElement(sign);
            }
            resetElementCollapse();
            break;
        case MOVE_INTO_CENTR: target->addChildrenElement(sign); break;
        case MOVE_INTO_CENTR2: target->addChildrenCentr2(sign); break;
        default: return;
    }
    target->getMostElementParent()->orderChildren();
}

void ElementOperation::resetElementCollapse() {
    // One pass in list order gives what a scan per block gives: the first claim on a listed block
    // stays. Links to blocks that are not listed (the marker) are left alone.
    std::unordered_set<const ElementUnit*> listed;
    listed.reserve(elementArr_.size());
    for (const engine::RefPtr<ElementUnit>& entry : elementArr_) listed.insert(entry.get());
    std::unordered_set<const ElementUnit*> claimed;
    claimed.reserve(elementArr_.size());
    // This test also records: the first call for a listed block claims it and returns false, and
    // later calls return true. With A and C both naming B as bottom block and A listed first, A
    // keeps B and C's link is cleared.
    auto taken = [&](const ElementUnit* block) {
        return block && listed.count(block) != 0 && !claimed.insert(block).second;
    };
    for (const engine::RefPtr<ElementUnit>& entry : elementArr_) {
        ElementUnit* block = entry.get();
        // The bottom link is tested before the mouths, so it wins if one block names the same
        // child in both places.
        if (taken(block->getChildrenBottom())) block->setChildrenBottom(nullptr);
        if (!block->getIsGroup()) continue;
        for (const engine::RefPtr<ElementImage>& piece : block->getImages()) {
            if (piece->getIsGroupImage() && taken(piece->getChildrenElement())) piece->clearChildrenElement();
        }
    }
}

bool ElementOperation::moveToTarget() {
    ElementSign* sign = getElementSign();
    ElementUnit* dragged = getSelectElementUnit();
    if (!getIsShowSign() || !sign || !dragged) return false;
    const engine::RefPtr<ElementSign> keepSign(sign);
    const engine::RefPtr<ElementUnit> keepDragged(dragged);

    // What hung below the marker goes under the last block of the dragged chain, not its first.
    // Dropping D1, D2 between A and B therefore gives A, D1, D2, B.
    ElementUnit* last = dragged->getMostChildElement();
    if (ElementUnit* below = sign->getChildrenBottom()) {
        last->addChildrenElement(below);
    } else {
        last->setChildrenBottom(nullptr);
    }
    if (getIsGroupDetect() && getDetectElementImage()) {
        ElementImage* mouth = getDetectElementImage();
        dragged->setElementParent(getDetectElementUnit());
        dragged->setAnnexImage(mouth);
        mouth->setChildrenElement(dragged);
    } else {
        dragged->setAnnexImage(nullptr);
        // A marker placed above its target may have no parent. The dragged chain then stays a
        // top-level one, with the target already linked below it.
        if (ElementUnit* parent = sign->getElementParent()) {
            if (moveType_ == MOVE_INTO_CENTR2) {
                parent->addChildrenCentr2(dragged);
            } else {
                parent->addChildrenElement(dragged);
            }
        }
    }
    resetElementCollapse();
    // The move is the difference from the marker's position, so the marker must still exist here:
    // marker (120, -80) and block (100, -50) give (20, -30).
    dragged->setElementMove(sign->getPosition() - dragged->getPosition());
    dragged->orderChildren();
    // The marker's neighbours now belong to the dragged chain, so it is discarded without
    // unlinkSign; links that still name it are cleared by cleanElement.
    discardSign(sign, true);
    return true;
}

engine::Rect ElementOperation::getRectDelete() const {
    ProgrammingMainLayer* screen = getCruProgrammingMainLayer();
    engine::LayerColor* area = screen ? screen->getBucketLayer() : nullptr;
    if (!area) return engine::Rect();
    const engine::Rect box = area->getBoundingBox();
    engine::Node* parent = area->getParent();
    if (!parent) return box;
    const engine::Vec2 low = parent->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY()));
    const engine::Vec2 high = parent->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
    // Both corners are converted separately, and the minimum and absolute difference keep the size
    // positive even if a parent mirrors an axis: x corners 300 and 100 give x 100, width 200.
    return engine::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                        std::abs(high.y - low.y));
}

void ElementOperation::resetElementZoom() {
    for (size_t i = 0; i < elementArr_.size(); ++i) {
        ElementUnit* block = elementArr_[i].get();
        if (block->getIsGroup()) block->orderChildren();
    }
}

engine::Size ElementOperation::getSelectElementSize() const {
    ElementUnit* dragged = getSelectElementUnit();
    return dragged ? dragged->getElementSizeAndChildren() : engine::Size();
}

void ElementOperation::changeScrollViewSize() {
    engine::Node* canvas = getCruEditingLayer();
    if (!canvas) return;
    // Starting from the present size means the canvas can grow but not shrink. Blocks lie at
    // negative y going down, so y is negated: a block at y -500 with height 60 needs a height of
    // 560.
    engine::Size extent = canvas->getContentSize();
    for (const engine::RefPtr<ElementUnit>& entry : elementArr_) {
        const ElementUnit* block = entry.get();
        extent.width = std::max(extent.width, block->getPositionX() + block->getImageSize().width);
        extent.height = std::max(extent.height, -block->getPositionY() + block->getImageSize().height);
    }
    canvas->setContentSize(extent);
}

// --- running

void ElementOperation::runElementArr() {
    // Walked by position with the size read each round, so a block appended while another starts
    // does not invalidate the loop and is visited too.
    for (size_t i = 0; i < elementArr_.size(); ++i) {
        ElementUnit* block = elementArr_[i].get();
        block->setOpacity(180);
        // A block with a parent is only dimmed here; starting it as well would run it alongside
        // the head of its chain.
        if (!block->getElementParent()) block->runElement();
    }
}

void ElementOperation::myupdate(float dt) { tick_.step(dt); }

void ElementOperation::stopElementArr() {
    for (size_t i = 0; i < elementArr_.size(); ++i) {
        ElementUnit* block = elementArr_[i].get();
        block->stopElement();
        // Undoes the dimming to 180 set by runElementArr.
        block->setOpacity(255);
    }
    if (BlueService::getInstance()->getIsConnected()) CommonManager::getInstance()->changeSpeed(0, 0);
    ProgrammingData::getInstance()->refreshValueVariableData();
}

// --- relays

void ElementOperation::changeMotorColor(int color) {
    for (const engine::RefPtr<ElementUnit>& entry : elementArr_) {
        ElementUnit* block = entry.get();
        BaseProgrammingActor* actor = block->getActor();
        if (block->getIndex() != ELEMENT_MOTOR_SPEED || !actor) continue;
        actor->setColorIndex(color);
        engine::Node* root = block->getSceneRoot();
        // The colour index is set before initColor is called, and a block without a scene root
        // passes null for the node.
        actor->initColor(root ? root->getChildByName("FileNode_Color") : nullptr);
    }
}

void ElementOperation::changeText() {
    for (const engine::RefPtr<ElementUnit>& entry : elementArr_) {
        if (BaseProgrammingActor* actor = entry->getActor()) actor->changeText();
    }
}

void ElementOperation::showDialog(const std::string& title, const std::string& text, std::function<void(int)> callback,
                                  bool onlyOk, const std::string& name) {
    // The callback is moved into whichever branch runs, so it is handed on once and must not be
    // used afterwards.
    if (!dialogHandler_) {
        DialogFactory::getInstance()->showDialog(title, text, std::move(callback), nullptr, onlyOk, name, "OK",
                                                 "Cancel");
        return;
    }
    // A copy: the handler may replace itself.
    const DialogHandler handler = dialogHandler_;
    handler(title, text, std::move(callback), onlyOk, name);
}

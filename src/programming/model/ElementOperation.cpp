#include "programming/model/ElementOperation.h"

#include <algorithm>
#include <iterator>

#include "programming/model/ElementImage.h"
#include "programming/model/ElementSign.h"
#include "programming/model/ElementUnit.h"
#include "programming/workspace/ProgrammingMainLayer.h"

ElementOperation* ElementOperation::getInstance() {
    static ElementOperation* instance = new ElementOperation();
    return instance;
}

ElementOperation::ElementOperation() = default;
ElementOperation::~ElementOperation() = default;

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

void ElementOperation::addElementUnitSingle(ElementUnit* block) {
    if (block) elementArr_.emplace_back(block);
}

void ElementOperation::addElementUnit(ElementUnit* block) {
    if (!block) return;
    elementArr_.emplace_back(block);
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
    auto keep = std::stable_partition(elementArr_.begin(), elementArr_.end(),
                                      [block](const engine::RefPtr<ElementUnit>& e) { return e.get() != block; });
    std::move(keep, elementArr_.end(), std::back_inserter(removed));
    elementArr_.erase(keep, elementArr_.end());
    cleanElement(block);
}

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
    elementArr_.clear();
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
    elementArr_.clear();
    clearDragState();
    cruProgrammingMainLayer_.reset();
    cruEditingLayer_.reset();
}

// A screen that goes away mid-drag or with a list open leaves nothing behind for the next one.
void ElementOperation::clearDragState() {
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
    if (p3) p3->setLocalZOrder(2);
}

void ElementOperation::moveMotionStreak(ElementUnit*) {}

/*
 * Exercises the bookkeeping of ElementOperation without any touches: the list of blocks on the
 * canvas, the links between listed blocks and the pointers that describe a drag. The controller is
 * a single shared instance, so state left by one screen would reach the next. The list keeps its
 * blocks alive, whereas the drag pointers do not and turn null when their object goes. Tests that
 * expect an object to be destroyed therefore empty both the list or canvas and the autorelease
 * pool.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../ProgrammingFixture.h"
#include "programming/model/ElementSign.h"

namespace {

class OperationTest : public ProgrammingFixture {
protected:
    static ElementOperation* op() { return ElementOperation::getInstance(); }
    // Raw pointers in list order, so one comparison covers membership, order and duplicates.
    static std::vector<ElementUnit*> listedBlocks() {
        std::vector<ElementUnit*> out;
        for (const auto& b : op()->getElementArr()) out.push_back(b.get());
        return out;
    }
    static void putInMouth(ElementUnit* owner, size_t piece, ElementUnit* head) {
        ElementImage* mouth = owner->getImages()[piece].get();
        // The three links have to be set together; with one missing, the piece and the block
        // disagree about who heads the mouth.
        mouth->setChildrenElement(head);
        head->setElementParent(owner);
        head->setAnnexImage(mouth);
    }
};

TEST_F(OperationTest, StartsEmptyWithBelowAsTheMoveType) {
    EXPECT_EQ(op()->getMoveType(), MOVE_BELOW);
    EXPECT_EQ(op()->getSelectElementUnit(), nullptr);
    EXPECT_FALSE(op()->getIsCopy());
    EXPECT_FALSE(op()->getIsTeaching());
    EXPECT_FALSE(op()->getIsHelp());
    EXPECT_TRUE(op()->getElementArr().empty());
    EXPECT_EQ(op(), ElementOperation::getInstance());
}

TEST_F(OperationTest, RegisteringATreeListsEveryBlockDepthFirst) {
    ElementNormal* repeat = block(ELEMENT_REPEAT);
    ElementNormal* count = block(ELEMENT_NUMBER);
    ElementNormal* inMouth = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* below = block(ELEMENT_WAIT);
    ElementNormal* belowValue = block(ELEMENT_COMPARE);
    ElementNormal* nested = block(ELEMENT_NUMBER);
    repeat->setChildrenCentr(count);
    putInMouth(repeat, 2, inMouth);
    repeat->setChildrenBottom(below);
    below->setChildrenCentr(belowValue);
    belowValue->setChildrenCentr2(nested);
    // Counted before listing, because each list entry holds one reference of its own.
    const unsigned int before = repeat->getReferenceCount();
    op()->addElementUnit(repeat);
    // For each block the order is itself, the chain below, the slots, then the mouths. From repeat
    // this gives below with its value and nested number, then count, then inMouth.
    EXPECT_EQ(listedBlocks(), (std::vector<ElementUnit*>{repeat, below, belowValue, nested, count, inMouth}));
    EXPECT_EQ(repeat->getReferenceCount(), before + 1);
    op()->addElementUnitSingle(repeat);
    // Nothing filters duplicates: listing repeat again adds a second entry and a second reference.
    EXPECT_EQ(repeat->getReferenceCount(), before + 2);
    op()->addElementUnit(nullptr);
    op()->addElementUnitSingle(nullptr);
    // Six blocks from the tree plus the repeated entry; the two null calls add nothing.
    EXPECT_EQ(listedBlocks().size(), 7u);
}

TEST_F(OperationTest, UnregisteringDropsEveryEntryAndTheListedLinksToTheBlock) {
    ElementNormal* repeat = block(ELEMENT_REPEAT);
    ElementNormal* target = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* compare = block(ELEMENT_COMPARE);
    ElementNormal* value = block(ELEMENT_NUMBER);
    ElementNormal* unlisted = block(ELEMENT_WAIT);
    putInMouth(repeat, 2, target);
    // target now hangs in the mouth and below the same block, so removal has to clear both kinds
    // of link.
    repeat->setChildrenBottom(target);
    compare->setChildrenCentr(value);
    compare->setChildrenCentr2(value);
    unlisted->setChildrenBottom(target);
    value->setElementParent(compare);
    target->setElementParent(compare);
    // target is listed twice, which is why removing it later lowers its count by 2.
    for (ElementUnit* b : std::vector<ElementUnit*>{repeat, target, compare, value, target}) op()->addElementUnitSingle(b);
    const unsigned int before = target->getReferenceCount();
    op()->removeElementUnit(target);
    EXPECT_EQ(target->getReferenceCount(), before - 2);
    EXPECT_EQ(listedBlocks(), (std::vector<ElementUnit*>{repeat, compare, value}));
    EXPECT_EQ(repeat->getImages()[2]->getChildrenElement(), nullptr);
    EXPECT_EQ(repeat->getChildrenBottom(), nullptr);
    EXPECT_EQ(target->getElementParent(), compare);  // the block's own links stay
    EXPECT_EQ(unlisted->getChildrenBottom(), target);  // unlisted blocks are not visited

    op()->cleanElement(value);
    // The same value sat in both slots, so the search must not stop at the first match.
    EXPECT_EQ(compare->getChildrenCentr(), nullptr);
    EXPECT_EQ(compare->getChildrenCentr2(), nullptr);
    op()->cleanElement(compare);
    // Cleaning works upwards too: listed blocks that name the cleaned block as their parent lose
    // that link.
    EXPECT_EQ(value->getElementParent(), nullptr);
}

TEST_F(OperationTest, CleaningAllKeepsMotorBlocksOnTheirParent) {
    ElementNormal* motor = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* wait = block(ELEMENT_WAIT);
    ElementNormal* sound = block(ELEMENT_PLAY_SOUND);
    motor->setChildrenBottom(wait);
    wait->setChildrenBottom(sound);
    for (ElementUnit* b : std::vector<ElementUnit*>{motor, wait, sound}) op()->addElementUnitSingle(b);
    // Leaves a drag half finished, with selection, target, marker flag and open list all set, so
    // the cleanup has something to reset.
    op()->setSelectElementUnit(wait);
    op()->setDetectElementUnit(sound);
    op()->setIsShowSign(true);
    op()->setIsGroupDetect(true);
    op()->setCruShowListView(canvas_);
    engine::WeakPtr<ElementUnit> waitGone(wait);
    op()->cleanAllElement();
    EXPECT_TRUE(op()->getElementArr().empty());
    EXPECT_EQ(motor->getParent(), canvas_);
    // motor stays on the canvas, but its link to the removed wait block must not survive.
    EXPECT_EQ(motor->getChildrenBottom(), nullptr);
    // Newly created objects are held by the autorelease pool until it is emptied, so without this
    // wait would still be alive.
    engine::Director::getInstance()->getAutoreleasePool()->clear();
    EXPECT_TRUE(waitGone.expired());
    EXPECT_EQ(canvas_->getChildrenCount(), 1u);
    // Nothing of the old canvas's drag is left for the next screen.
    EXPECT_EQ(op()->getSelectElementUnit(), nullptr);
    EXPECT_EQ(op()->getDetectElementUnit(), nullptr);
    EXPECT_FALSE(op()->getIsShowSign());
    EXPECT_FALSE(op()->getIsGroupDetect());
    EXPECT_EQ(op()->getCruShowListView(), nullptr);
    // The editing layer is not part of a drag and stays set.
    EXPECT_EQ(op()->getCruEditingLayer(), canvas_);
}

TEST_F(OperationTest, PointersToGoneObjectsReadAsNull) {
    ElementNormal* b = block(ELEMENT_WAIT);
    ElementSign* sign = ElementSign::create();
    canvas_->addChild(sign);
    op()->setSelectElementUnit(b);
    op()->setElementSign(sign);
    op()->setDetectElementImage(b->getImages()[0].get());
    canvas_->removeAllChildren();
    engine::Director::getInstance()->getAutoreleasePool()->clear();
    // The getters give null instead of a dangling pointer, so callers have to test for null each
    // time they ask.
    EXPECT_EQ(op()->getSelectElementUnit(), nullptr);
    EXPECT_EQ(op()->getElementSign(), nullptr);
    EXPECT_EQ(op()->getDetectElementImage(), nullptr);
}

TEST_F(OperationTest, TheBlockWithTheOpenListIsRaised) {
    ElementNormal* holder = block(ELEMENT_MOTOR_SPEED);
    // The button lies two levels below the scene root, as deep as an open list is expected to
    // hang.
    engine::Node* list = holder->getSceneRoot()->getChildByName("FileNode_Color")->getChildByName("Button_1");
    op()->setCruShowListView(list);
    op()->changeCruShowListView();
    EXPECT_EQ(holder->getLocalZOrder(), 2);
    // A list that hangs less deep raises nothing.
    op()->setCruShowListView(holder->getSceneRoot());
    op()->changeCruShowListView();
    // The canvas must not be raised in place of a block.
    EXPECT_EQ(canvas_->getLocalZOrder(), 0);
}

}  // namespace

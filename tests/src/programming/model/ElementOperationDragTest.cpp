/*
 * Checks how ElementOperation finds a target for a dragged block and where the drop then puts it.
 * Each hover moves the block and runs one detection pass, which links a marker into the target or
 * takes it out again. moveToTarget() then swaps the marker for the dragged block, so the result of
 * a drop depends on the last pass that placed the marker. The block must be selected with drag()
 * before the first hover.
 */
#include <gtest/gtest.h>

#include "programming/model/ElementSign.h"
#include "src/programming/RunFixture.h"

namespace {

// The controller's side of a drag, driven without touches: the dragged block is put where the
// finger would have taken it, then a detection pass runs.
class SnapTest : public RunFixture {
protected:
    void drag(ElementUnit* b) { op()->setSelectElementUnit(b); }
    // Moves the dragged block so its origin lies at `world` and runs a detection pass.
    void hover(ElementUnit* b, const engine::Vec2& world) {
        // setElementMove() takes an offset, not a destination, so the current position is
        // subtracted. Blocks hanging on the dragged one move by the same offset.
        b->setElementMove(canvas_->convertToNodeSpace(world) - b->getPosition());
        op()->detectUpdate(0);
    }
    static engine::Vec2 world(ElementUnit* b, const engine::Vec2& local) { return b->convertToWorldSpace(local); }
    // The piece matters for blocks with a mouth: there the attachment point of the mouth piece
    // leads into the mouth, not below the block.
    static engine::Vec2 bottomOf(ElementUnit* b, size_t piece = 0) {
        return world(b, b->getImages()[piece]->getPointTargetBottom());
    }
};

TEST_F(SnapTest, TheMarkerStaysWhileTheTargetBlockStaysTheSame) {
    ElementNormal* compare = canvasBlock(ELEMENT_COMPARE, engine::Vec2(300, 1000));
    ElementNormal* value = number(5);
    value->setPosition(1500, 300);
    drag(value);
    // Over the left half of the two-slot row: the first slot.
    hover(value, world(compare, engine::Vec2(100, 0)));
    ASSERT_TRUE(op()->getIsShowSign());
    ElementSign* marker = op()->getElementSign();
    EXPECT_EQ(op()->getMoveType(), MOVE_INTO_CENTR);
    EXPECT_EQ(compare->getChildrenCentr(), marker);
    // On to the right half: same target block, so the marker and its move type stay.
    hover(value, world(compare, engine::Vec2(450, 0)));
    EXPECT_EQ(op()->getElementSign(), marker);
    EXPECT_EQ(op()->getMoveType(), MOVE_INTO_CENTR);
    // The drop follows the marker and not the block's present place: let go over the right half,
    // the value still lands in the first slot.
    EXPECT_TRUE(op()->moveToTarget());
    EXPECT_EQ(compare->getChildrenCentr(), value);
    EXPECT_EQ(compare->getChildrenCentr2(), nullptr);
}

TEST_F(SnapTest, TheSecondSlotTakesAValueOverTheRightHalf) {
    ElementNormal* compare = canvasBlock(ELEMENT_COMPARE, engine::Vec2(300, 1000));
    ElementNormal* value = number(5);
    value->setPosition(1500, 300);
    drag(value);
    // The same point as in the test before, but with no marker placed earlier, so here the right
    // half decides the slot.
    hover(value, world(compare, engine::Vec2(450, 0)));
    EXPECT_EQ(op()->getMoveType(), MOVE_INTO_CENTR2);
    EXPECT_TRUE(op()->moveToTarget());
    EXPECT_EQ(compare->getChildrenCentr2(), value);
    // Values in a slot are not positioned relative to their owner: their canvas position is the
    // owner's position plus the slot point.
    EXPECT_EQ(value->getPosition(), compare->getPosition() + compare->getImages()[0]->getPointTargetCentr2());
}

TEST_F(SnapTest, LeavingEveryTargetTakesTheMarkerOutAndClosesTheChain) {
    ElementNormal* top = wait("1");
    top->setPosition(300, 1200);
    ElementNormal* next = below(top, wait("2"));
    top->orderChildren();
    // Noted before the marker opens its gap, to prove later that the gap closes completely.
    const engine::Vec2 home = next->getPosition();
    ElementNormal* dragged = canvasBlock(ELEMENT_PLAY_SOUND, engine::Vec2(1500, 300));
    drag(dragged);
    hover(dragged, bottomOf(top));
    ASSERT_TRUE(op()->getIsShowSign());
    ElementSign* marker = op()->getElementSign();
    // The marker is spliced in, giving top, marker, next. Taking it out must therefore join top
    // and next again.
    EXPECT_EQ(top->getChildrenBottom(), marker);
    EXPECT_EQ(marker->getChildrenBottom(), next);
    // The gap the marker opens is the dragged block's height.
    EXPECT_EQ(next->getPosition(), home - engine::Vec2(0, dragged->getImageSize().height));

    const engine::WeakPtr<ElementSign> gone(marker);
    hover(dragged, engine::Vec2(1500, 300));
    EXPECT_FALSE(op()->getIsShowSign());
    EXPECT_EQ(op()->getElementSign(), nullptr);
    // The controller forgets the marker at once; the object itself is expected to be gone after
    // the next frame.
    frame();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(top->getChildrenBottom(), next);
    EXPECT_EQ(next->getElementParent(), top);
    EXPECT_EQ(next->getPosition(), home);
    EXPECT_EQ(op()->getDetectElementUnit(), nullptr);
    // Without a marker there is nowhere to put the block, and the false return tells the caller
    // so.
    EXPECT_FALSE(op()->moveToTarget());
}

TEST_F(SnapTest, ADropAboveATopBlockHangsItBelowTheDroppedChain) {
    ElementNormal* top = wait("1");
    top->setPosition(300, 800);
    ElementNormal* dragged = canvasBlock(ELEMENT_PLAY_SOUND, engine::Vec2(1500, 300));
    ElementNormal* draggedLast = below(dragged, canvasBlock(ELEMENT_PLAY_SOUND));
    dragged->orderChildren();
    drag(dragged);
    // In the band one piece height above the top block.
    hover(dragged, world(top, engine::Vec2(20, 50)));
    ASSERT_TRUE(op()->getIsShowSign());
    EXPECT_EQ(op()->getMoveType(), MOVE_ABOVE);
    EXPECT_TRUE(op()->moveToTarget());
    // The chain becomes dragged, draggedLast, top. The old top block has to hang on the last
    // dropped block, since linking it to dragged would cut off draggedLast.
    EXPECT_EQ(draggedLast->getChildrenBottom(), top);
    EXPECT_EQ(top->getElementParent(), draggedLast);
    EXPECT_EQ(dragged->getElementParent(), nullptr);
    EXPECT_EQ(top->getPosition().x, dragged->getPosition().x);
}

TEST_F(SnapTest, ADropIntoAnOccupiedMouthPutsTheChainAtItsHead) {
    ElementNormal* loop = canvasBlock(ELEMENT_REPEAT, engine::Vec2(300, 1200));
    ElementNormal* head = wait("1");
    const size_t piece = mouthPiece(loop);
    mouth(loop, piece, head);
    loop->orderChildren();
    ElementNormal* dragged = canvasBlock(ELEMENT_PLAY_SOUND, engine::Vec2(1500, 300));
    ElementNormal* draggedLast = below(dragged, canvasBlock(ELEMENT_PLAY_SOUND));
    dragged->orderChildren();
    drag(dragged);
    // Aims at the attachment point inside the mouth, which is already occupied by head.
    hover(dragged, bottomOf(loop, piece));
    ASSERT_TRUE(op()->getIsGroupDetect());
    EXPECT_TRUE(op()->moveToTarget());
    ElementImage* image = loop->getImages()[piece].get();
    // A mouth head needs three links that agree: the piece names the block, the block names the
    // piece, and its parent is the block that owns the piece.
    EXPECT_EQ(image->getChildrenElement(), dragged);
    EXPECT_EQ(dragged->getAnnexImage(), image);
    EXPECT_EQ(dragged->getElementParent(), loop);
    EXPECT_EQ(draggedLast->getChildrenBottom(), head);
    EXPECT_EQ(head->getElementParent(), draggedLast);
    // The former head heads nothing any more, so dragging it out later leaves the mouth alone.
    EXPECT_EQ(head->getAnnexImage(), nullptr);
    // The links are right after the drop; the positions are compared after this new layout.
    op()->resetElementZoom();
    EXPECT_EQ(head->getPosition(), draggedLast->getPosition() - engine::Vec2(0, draggedLast->getImageSize().height));
}

TEST_F(SnapTest, AValueOverAFilledSlotGoesIntoTheNestedValuesSlot) {
    ElementNormal* compare = canvasBlock(ELEMENT_COMPARE, engine::Vec2(300, 1000));
    ElementNormal* sum = canvasBlock(ELEMENT_ARITHMETIC);
    slot(compare, sum);
    compare->orderChildren();
    ElementNormal* value = number(5);
    value->setPosition(1500, 300);
    drag(value);
    // The point lies on sum, which itself sits in a slot of compare, so both blocks are under it.
    // The inner one must win, or sum would be pushed out of its slot.
    hover(value, world(sum, engine::Vec2(60, 0)));
    ASSERT_TRUE(op()->getIsShowSign());
    EXPECT_EQ(op()->getDetectElementUnit(), sum);
    EXPECT_TRUE(op()->moveToTarget());
    EXPECT_EQ(sum->getChildrenCentr(), value);
    EXPECT_EQ(compare->getChildrenCentr(), sum);
}

TEST_F(SnapTest, ABlockIsClaimedByTheFirstListedLinkOnly) {
    ElementNormal* a = wait("1");
    ElementNormal* b = wait("1");
    ElementNormal* shared = wait("1");
    ElementNormal* loop = canvasBlock(ELEMENT_REPEAT);
    ElementNormal* head = wait("1");
    b->setChildrenBottom(shared);
    a->setChildrenBottom(shared);
    loop->getImages()[mouthPiece(loop)]->setChildrenElement(head);
    // Replaces b's link to shared. When the links are checked, shared is claimed by a alone, while
    // head is claimed by b and by the mouth of loop.
    b->setChildrenBottom(head);
    op()->resetElementCollapse();
    EXPECT_EQ(a->getChildrenBottom(), shared);
    // b is listed after a, and before the repeat that also claims `head`.
    EXPECT_EQ(b->getChildrenBottom(), head);
    // The losing link is cleared rather than left pointing at a block that belongs to another
    // chain.
    EXPECT_EQ(loop->getImages()[mouthPiece(loop)]->getChildrenElement(), nullptr);
}

TEST_F(SnapTest, TheDraggedTreeIsNoTargetForItself) {
    ElementNormal* dragged = wait("1");
    dragged->setPosition(300, 1200);
    ElementNormal* child = below(dragged, wait("1"));
    dragged->orderChildren();
    drag(dragged);
    // Right over its own child's attachment point.
    hover(dragged, bottomOf(child));
    // A marker here would let the block hang below its own child, closing the links into a ring.
    EXPECT_FALSE(op()->getIsShowSign());
    EXPECT_EQ(child->getChildrenBottom(), nullptr);
}

}  // namespace

/*
 * Drives canvas blocks through real touch events: a finger goes down, frames pass until the hold
 * is long enough, the finger moves and the release drops the block. While the finger is down,
 * ElementOperation holds the state of the drag, such as the marker, the move type and the selected
 * block, and the tests read it between steps. After the release they check the links between
 * blocks, since a drop is right only when parent and child agree.
 */
#include <gtest/gtest.h>

#include "programming/model/ElementSign.h"
#include "src/programming/DragFixture.h"

namespace {

class CanvasTouchTest : public DragFixture {};

TEST_F(CanvasTouchTest, APressHeldForThreeTenthsPicksTheBlockUp) {
    ElementNormal* b = canvasBlock(ELEMENT_WAIT, engine::Vec2(600, 1000));
    touch_.down(0, on(b));
    // One frame short of the hold, so the single frame() after the first check is the exact
    // boundary of the pick-up.
    for (int i = 0; i < kHoldFrames - 1; ++i) frame();
    EXPECT_FALSE(b->getIsLongTouch());
    frame();
    EXPECT_TRUE(b->getIsLongTouch());
    EXPECT_EQ(b->getOpacity(), 180);
    EXPECT_EQ(b->getLocalZOrder(), 1);
    touch_.up(0, on(b));
    // The finger never moved, so the drop has to give back the exact starting position.
    settle();
    EXPECT_FALSE(b->getIsLongTouch());
    EXPECT_EQ(b->getPosition(), engine::Vec2(600, 1000));
}

TEST_F(CanvasTouchTest, LeavingThePieceBeforeTheHoldCancelsIt) {
    ElementNormal* b = canvasBlock(ELEMENT_WAIT, engine::Vec2(600, 1000));
    touch_.down(0, on(b));
    for (int i = 0; i < 5; ++i) frame();
    // The finger leaves the piece after 5 frames. The full kHoldFrames that follow show that a
    // cancelled press does not go on counting.
    touch_.move(0, on(b) + engine::Vec2(0, 400));
    for (int i = 0; i < kHoldFrames; ++i) frame();
    EXPECT_FALSE(b->getIsLongTouch());
    touch_.up(0, on(b) + engine::Vec2(0, 400));
    EXPECT_EQ(b->getPosition(), engine::Vec2(600, 1000));
}

TEST_F(CanvasTouchTest, ThePressDecidesWhetherTheBlocksBelowComeAlong) {
    ElementNormal* top = canvasBlock(ELEMENT_WAIT, engine::Vec2(300, 1200));
    ElementNormal* middle = below(top, canvasBlock(ELEMENT_WAIT));
    ElementNormal* last = below(middle, canvasBlock(ELEMENT_WAIT));
    top->orderChildren();

    // Pressed on the right half: the block leaves alone and the chain closes up behind it.
    press(on(middle, 0.75f));
    // Far enough from the chain that the release attaches the block to nothing.
    moveBy(engine::Vec2(800, 0));
    release();
    EXPECT_EQ(top->getChildrenBottom(), last);
    EXPECT_EQ(last->getElementParent(), top);
    EXPECT_EQ(middle->getElementParent(), nullptr);
    EXPECT_EQ(middle->getChildrenBottom(), nullptr);
    EXPECT_EQ(last->getPosition(), engine::Vec2(300, 1200 - top->getImageSize().height));

    // Pressed on the left half of "Image_1": what hangs below travels along.
    below(last, middle);
    top->orderChildren();
    const engine::Vec2 lastBefore = last->getPosition();
    press(on(last, 0.25f));
    moveBy(engine::Vec2(800, 0));
    release();
    EXPECT_EQ(top->getChildrenBottom(), nullptr);
    EXPECT_EQ(last->getChildrenBottom(), middle);
    EXPECT_EQ(last->getPosition(), lastBefore + engine::Vec2(800, 0));
    // The drop clears the left flag, so it cannot decide the next pick-up as well.
    EXPECT_FALSE(last->getIsTouchLeft());
}

TEST_F(CanvasTouchTest, AShortTapOnTheLeftHalfIsRemembered) {
    ElementNormal* top = canvasBlock(ELEMENT_WAIT, engine::Vec2(300, 1200));
    ElementNormal* middle = below(top, canvasBlock(ELEMENT_WAIT));
    ElementNormal* last = below(middle, canvasBlock(ELEMENT_WAIT));
    top->orderChildren();
    // Too short to pick the block up, but enough to set the left flag, and no drop follows that
    // would clear it.
    touch_.tap(on(middle, 0.25f));
    EXPECT_TRUE(middle->getIsTouchLeft());
    // The next pick-up lifts the blocks below too, wherever it is pressed.
    press(on(middle, 0.75f));
    moveBy(engine::Vec2(1000, 0));
    release();
    // Pressed at 0.75 the block would leave alone; the flag from the tap overrides this, so last
    // stays below it.
    EXPECT_EQ(middle->getChildrenBottom(), last);
    EXPECT_EQ(top->getChildrenBottom(), nullptr);
}

TEST_F(CanvasTouchTest, InCopyModeATapDuplicatesOnceAndIsNotClaimed) {
    ElementNormal* b = canvasBlock(ELEMENT_WAIT, engine::Vec2(600, 1000));
    setTitle(b, "vacancy_input", "7");
    op()->setIsCopy(true);
    touch_.down(0, on(b));
    // Copying happens on touch down and ends copy mode at once, which limits it to one copy.
    EXPECT_FALSE(op()->getIsCopy());
    ASSERT_EQ(op()->getElementArr().size(), 2u);
    ElementUnit* copy = op()->getElementArr()[1].get();
    // The copy lies (100, -100) from its original: 600 + 100 = 700 and 1000 - 100 = 900.
    EXPECT_EQ(copy->getPosition(), engine::Vec2(700, 900));
    EXPECT_EQ(button(copy, "vacancy_input")->getTitleText(), "7");
    // Even a full hold of the copying touch must not pick the original up, and the later tap finds
    // copy mode off.
    for (int i = 0; i < kHoldFrames; ++i) frame();
    EXPECT_FALSE(b->getIsLongTouch());
    touch_.up(0, on(b));
    touch_.tap(on(b));
    EXPECT_EQ(op()->getElementArr().size(), 2u);
}

TEST_F(CanvasTouchTest, WhileAProgramRunsTheCanvasIgnoresTouches) {
    ElementNormal* b = canvasBlock(ELEMENT_WAIT, engine::Vec2(600, 1000));
    screen_->setRunElement(true);
    press(on(b));
    EXPECT_FALSE(b->getIsLongTouch());
    moveBy(engine::Vec2(300, 0));
    release();
    EXPECT_EQ(b->getPosition(), engine::Vec2(600, 1000));
}

TEST_F(CanvasTouchTest, ABlockDroppedBelowAnotherSnapsThere) {
    ElementNormal* target = canvasBlock(ELEMENT_WAIT, engine::Vec2(300, 1200));
    ElementNormal* dragged = canvasBlock(ELEMENT_MOTOR_SPEED, engine::Vec2(1200, 600));
    const engine::Vec2 attach = target->convertToWorldSpace(target->getImages()[0]->getPointTargetBottom());
    // Ends 20 right of and 10 below the attachment point, so the exact position checked after the
    // release can only come from snapping. The false keeps the finger down to inspect the marker
    // first.
    dragOriginTo(dragged, attach + engine::Vec2(20, -10), false);
    ASSERT_TRUE(op()->getIsShowSign());
    EXPECT_EQ(op()->getMoveType(), MOVE_BELOW);
    // The marker is linked into the chain like a real block until the drop puts the dragged block
    // in its place.
    EXPECT_EQ(target->getChildrenBottom(), op()->getElementSign());
    EXPECT_EQ(op()->getElementSign()->getOpacity(), 50);
    EXPECT_TRUE(screen_->getIsShowBucket());
    release();
    EXPECT_FALSE(op()->getIsShowSign());
    EXPECT_EQ(target->getChildrenBottom(), dragged);
    EXPECT_EQ(dragged->getElementParent(), target);
    EXPECT_EQ(dragged->getPosition(), target->getPosition() - engine::Vec2(0, target->getImageSize().height));
    EXPECT_FALSE(screen_->getIsShowBucket());
    EXPECT_EQ(op()->getSelectElementUnit(), nullptr);
}

TEST_F(CanvasTouchTest, TheDeleteAreaTakesOnlyTheDraggedTree) {
    ElementNormal* top = canvasBlock(ELEMENT_WAIT, engine::Vec2(300, 700));
    ElementNormal* after = below(top, canvasBlock(ELEMENT_WAIT));
    top->orderChildren();
    ElementNormal* dragged = canvasBlock(ELEMENT_WAIT, engine::Vec2(1200, 1200));
    ElementNormal* draggedBelow = below(dragged, canvasBlock(ELEMENT_PLAY_SOUND));
    dragged->orderChildren();
    // The drop destroys both blocks, so only weak pointers can be asked about them afterwards.
    const engine::WeakPtr<ElementNormal> gone(dragged);
    const engine::WeakPtr<ElementNormal> goneBelow(draggedBelow);

    // Over the first block with a marker shown, then let go inside the delete area, which lies
    // under the same point: the marker goes, the chain it opened closes, the dragged tree goes.
    const engine::Vec2 attach = top->convertToWorldSpace(top->getImages()[0]->getPointTargetBottom());
    press(on(dragged, 0.25f));
    moveBy(attach - origin(dragged));
    ASSERT_TRUE(op()->getIsShowSign());
    // Changes only the point where the finger lets go. No move follows, so the marker is still
    // linked when the drop happens.
    pressed_ = bin();
    release();
    frame();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(goneBelow.expired());
    EXPECT_EQ(top->getChildrenBottom(), after);
    EXPECT_EQ(after->getElementParent(), top);
    EXPECT_EQ(after->getPosition(), engine::Vec2(300, 700 - top->getImageSize().height));
    // Four blocks were on the canvas; top and after remain.
    EXPECT_EQ(op()->getElementArr().size(), 2u);
    EXPECT_FALSE(op()->getIsShowSign());
}

TEST_F(CanvasTouchTest, ADropWithoutAMarkerLeavesTheBlockWhereItWasLetGo) {
    // Block positions are in canvas coordinates, while the drag helpers work in world coordinates,
    // hence the conversion.
    ElementNormal* b = canvasBlock(ELEMENT_WAIT, canvas_->convertToNodeSpace(engine::Vec2(900, 1000)));
    dragOriginTo(b, engine::Vec2(1500, 900));
    EXPECT_EQ(origin(b), engine::Vec2(1500, 900));
    EXPECT_EQ(b->getElementParent(), nullptr);
    EXPECT_EQ(b->getOpacity(), 255);
}

}  // namespace

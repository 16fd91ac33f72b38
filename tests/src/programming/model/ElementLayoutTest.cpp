/*
 * Checks the positions and sizes that orderChildren() gives to blocks, their pieces and the nodes
 * on their rows. A pass on the top block follows three kinds of link: blocks below, blocks inside
 * a mouth and values in slots. It enlarges or shrinks pieces to fit and shifts what lies beyond
 * them. Expected numbers are mostly written as sums, so the parts of a measure can be read off. A
 * mouth's new height reaches the block's own size one pass late, which is why some tests call
 * orderChildren() twice.
 */
#include <gtest/gtest.h>

#include "../ProgrammingFixture.h"
#include "engine/ui/ImageView.h"
#include "programming/model/ElementSign.h"
#include "programming/model/ElementUnit.h"
#include "support/LayoutTestFiles.h"

namespace {

using engine::Size;
using engine::Vec2;

class LayoutTest : public ProgrammingFixture {
protected:
    // `head` becomes the first block of the mouth of piece `piece` of `owner`.
    static void putInMouth(ElementUnit* owner, size_t piece, ElementUnit* head) {
        ElementImage* mouth = owner->getImages()[piece].get();
        // A mouth needs links in both directions: the piece knows its first block, and that block
        // knows its owner and the piece it is attached to.
        mouth->setChildrenElement(head);
        head->setElementParent(owner);
        head->setAnnexImage(mouth);
    }
    static engine::Node* rootChild(ElementUnit* b, const char* name) { return b->getSceneRoot()->getChildByName(name); }
    static engine::ui::ImageView* widget(ElementUnit* b, size_t piece) { return b->getImages()[piece]->getImage(); }
};

// Fresh blocks are measured straight after loading, before a layout pass. Sizes are width by
// height.
TEST_F(LayoutTest, BlockSizesFitTheirPieces) {
    struct Expect {
        eElementIndex kind;
        Size size;
    };
    for (const Expect& e : {Expect{1, {620, 100}}, Expect{2, {700, 100}}, Expect{3, {700, 266}}, Expect{6, {440, 100}},
                            Expect{8, {700, 452}}, Expect{4, {124, 70}}, Expect{9, {540, 90}}, Expect{21, {660, 100}}}) {
        SCOPED_TRACE(e.kind);
        ElementNormal* b = block(e.kind);
        EXPECT_EQ(b->getImageSize(), e.size);
        // What a block hangs below is its bottom target, at its full height.
        for (const auto& piece : b->getImages()) {
            // A group piece is left out because its bottom target is the start of its mouth, not
            // the underside of the block.
            if (piece->getIsOpenBottom() && !piece->getIsGroupImage()) {
                EXPECT_EQ(piece->getPointTargetBottom().y, -e.size.height);
            }
        }
    }
}

// The top block stays where it was put and each next one sits lower by the height of the one
// above: 900 - 100 = 800, then 800 - 266 = 534. The size of the whole chain takes the widest block
// and the sum of the heights.
TEST_F(LayoutTest, AChainHangsEachBlockBelowTheOneAbove) {
    ElementNormal* top = block(ELEMENT_WHEN_LIGHT, Vec2(100, 900));
    ElementNormal* repeat = block(ELEMENT_REPEAT);
    ElementNormal* wait = block(ELEMENT_WAIT);
    top->setChildrenBottom(repeat);
    repeat->setChildrenBottom(wait);
    top->orderChildren();
    EXPECT_EQ(repeat->getPosition(), Vec2(100, 800));
    EXPECT_EQ(wait->getPosition(), Vec2(100, 800 - 266));
    EXPECT_EQ(top->getElementSizeAndChildren(), Size(700, 100 + 266 + 100));
    EXPECT_EQ(top->getMostChildElement(), wait);
    EXPECT_EQ(wait->getMostElementParent(), top);
}

TEST_F(LayoutTest, AMouthStretchesToItsChainAndMovesWhatIsBelow) {
    ElementNormal* repeat = block(ELEMENT_REPEAT, Vec2(0, 1000));
    // The list order is not the order on screen: the header, which owns the mouth, comes last at
    // index 2.
    ElementImage* bar = repeat->getImages()[0].get();
    ElementImage* foot = repeat->getImages()[1].get();
    ElementImage* header = repeat->getImages()[2].get();
    ASSERT_TRUE(header->getIsGroupImage());
    EXPECT_EQ(bar->getImageSize().height, 126);

    ElementNormal* a = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* b = block(ELEMENT_WAIT);
    putInMouth(repeat, 2, a);
    a->setChildrenBottom(b);
    repeat->orderChildren();
    // The chain starts at the header's bottom target and the bar takes its height plus 4.
    EXPECT_EQ(a->getPosition(), Vec2(40, 900));
    EXPECT_EQ(b->getPosition(), Vec2(40, 800));
    // Two blocks of 100 plus 4 make 204, which is 78 more than the empty mouth's 126. The foot and
    // its bottom target go down by those 78.
    EXPECT_EQ(bar->getImageSize().height, 204);
    EXPECT_EQ(widget(repeat, 0)->getContentSize().height, 204);
    EXPECT_EQ(widget(repeat, 1)->getPositionY(), -226 - 78);
    EXPECT_EQ(foot->getPointTargetBottom().y, -266 - 78);
    // The bar is measured before the header stretches it: the height catches up one pass later.
    EXPECT_EQ(repeat->getImageSize().height, 266);
    repeat->orderChildren();
    EXPECT_EQ(repeat->getImageSize().height, 204 + 40 + 100);
    // The second pass must not add the 78 again: the shift is relative to the loaded position, not
    // to the current one.
    EXPECT_EQ(widget(repeat, 1)->getPositionY(), -226 - 78);

    // Emptied, the mouth is 126 again and the foot goes back.
    header->setChildrenElement(nullptr);
    repeat->orderChildren();
    // Shrinking has the same delay as growing, so the block's height needs this second pass to be
    // back at 266.
    repeat->orderChildren();
    EXPECT_EQ(bar->getImageSize().height, 126);
    EXPECT_EQ(widget(repeat, 1)->getPositionY(), -226);
    EXPECT_EQ(repeat->getImageSize().height, 266);
}

// The shifts add up down the block. The middle piece rises by 22 for the first mouth, the foot by
// 44 for both, and the total falls from 452 to 408. It also shows that 126 is the height of an
// empty mouth, not a minimum.
TEST_F(LayoutTest, BothMouthsOfIfElseStretch) {
    ElementNormal* ifElse = block(ELEMENT_IF_ELSE);
    ElementNormal* first = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* second = block(ELEMENT_WAIT);
    // Piece 4 holds the first mouth and piece 1 the second, so the index does not follow the order
    // from top to bottom.
    putInMouth(ifElse, 4, first);
    putInMouth(ifElse, 1, second);
    ifElse->orderChildren();
    ifElse->orderChildren();
    // First mouth 104 high (22 less than empty), second 104 as well.
    EXPECT_EQ(first->getPosition(), Vec2(40, -100));
    EXPECT_EQ(widget(ifElse, 1)->getPositionY(), -226 + 22);
    EXPECT_EQ(second->getPosition(), Vec2(40, -286 + 22));
    EXPECT_EQ(widget(ifElse, 3)->getPositionY(), -412 + 44);
    EXPECT_EQ(ifElse->getImageSize().height, 452 - 44);
}

// Growth is the value's size minus the 124 x 70 placeholder, and it stops at zero. A 540 x 90
// comparison adds 416 and 20, turning 620 x 100 into 1036 x 120.
TEST_F(LayoutTest, AValueRowGrowsByWhatTheValueExceedsThePlaceholder) {
    ElementNormal* motor = block(ELEMENT_MOTOR_SPEED, Vec2(10, 500));
    ElementImage* row = motor->getImages()[0].get();
    EXPECT_EQ(rootChild(motor, "FileNode_Color")->getPosition(), Vec2(540, -50));
    EXPECT_TRUE(rootChild(motor, "vacancy")->isVisible());

    // A number is no larger than the placeholder: nothing grows, the colour follows the value.
    ElementNormal* number = block(ELEMENT_NUMBER);
    motor->setChildrenCentr(number);
    motor->orderChildren();
    EXPECT_EQ(motor->getImageSize(), Size(620, 100));
    EXPECT_EQ(number->getPosition(), Vec2(10 + 334, 500 - 50));
    // The colour node stands 82 right of the value's end. With a 124-wide number that gives 540,
    // the same place as with the empty slot.
    EXPECT_EQ(rootChild(motor, "FileNode_Color")->getPosition(), Vec2(124 + 82 + 334, -50));
    EXPECT_FALSE(rootChild(motor, "vacancy")->isVisible());
    EXPECT_FALSE(rootChild(motor, "vacancy_input")->isVisible());

    // A comparison (540 x 90) widens the row by 416 and heightens it by 20.
    motor->setChildrenCentr(block(ELEMENT_COMPARE));
    motor->orderChildren();
    EXPECT_EQ(motor->getImageSize(), Size(1036, 120));
    EXPECT_EQ(widget(motor, 0)->getContentSize(), Size(1036, 120));
    EXPECT_EQ(row->getPointTargetBottom(), Vec2(0, -120));
    // The slot point drops by half of the added height, from -50 to -60, which keeps the value in
    // the middle of the row.
    EXPECT_EQ(row->getPointTargetCentr(), Vec2(334, -60));
    EXPECT_FLOAT_EQ(widget(motor, 0)->getPositionY(), -15 - 3);
    EXPECT_EQ(motor->getChildrenCentr()->getPosition(), Vec2(10 + 334, 500 - 60));
    EXPECT_EQ(rootChild(motor, "FileNode_Color")->getPosition(), Vec2(540 + 82 + 334, -60));
    // A second pass changes nothing.
    motor->orderChildren();
    // Growth is worked out from the loaded size; adding it to the current one would make the row
    // larger with every pass.
    EXPECT_EQ(row->getPointTargetCentr(), Vec2(334, -60));
    EXPECT_FLOAT_EQ(widget(motor, 0)->getPositionY(), -18);

    // Taken out again, the row goes back to its loaded size, never below.
    motor->setChildrenCentr(nullptr);
    motor->orderChildren();
    EXPECT_EQ(motor->getImageSize(), Size(620, 100));
    EXPECT_EQ(row->getPointTargetCentr(), Vec2(334, -50));
    EXPECT_FLOAT_EQ(widget(motor, 0)->getPositionY(), -15);
    EXPECT_EQ(rootChild(motor, "FileNode_Color")->getPosition(), Vec2(540, -50));
}

// Unlike a mouth, a growing row takes effect in the same pass: the block below is already placed
// by the new height of 120.
TEST_F(LayoutTest, TheBlockBelowAGrowingRowMovesDown) {
    ElementNormal* motor = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* wait = block(ELEMENT_WAIT);
    motor->setChildrenBottom(wait);
    motor->setChildrenCentr(block(ELEMENT_COMPARE));
    motor->orderChildren();
    EXPECT_EQ(wait->getPosition(), Vec2(0, -120));
}

// On a value block the slot points lie at y 0 and stay there when the row grows. This differs from
// a motor row, where the point drops by half the growth and the image moves too.
TEST_F(LayoutTest, AValueBlocksRowKeepsItsSlotPoints) {
    ElementNormal* sum = block(ELEMENT_ARITHMETIC);
    ElementImage* row = sum->getImages()[0].get();
    sum->setChildrenCentr(block(ELEMENT_COMPARE));
    sum->orderChildren();
    EXPECT_EQ(sum->getImageSize(), Size(540 + 416, 110));
    EXPECT_EQ(row->getPointTargetCentr(), Vec2(36, 0));
    EXPECT_EQ(row->getPointTargetCentr2(), Vec2(393, 0));
    EXPECT_EQ(widget(sum, 0)->getPositionY(), 0);
}

TEST_F(LayoutTest, TwoSlotsPlaceTheSecondValueAfterTheFirst) {
    ElementNormal* sum = block(ELEMENT_ARITHMETIC, Vec2(1000, 1000));
    ElementNormal* a = block(ELEMENT_NUMBER);
    ElementNormal* b = block(ELEMENT_NUMBER);
    // Only the second slot filled: it sits at the second slot point.
    sum->setChildrenCentr2(b);
    sum->orderChildren();
    EXPECT_EQ(b->getPosition(), Vec2(1000 + 393, 1000));
    EXPECT_TRUE(rootChild(sum, "vacancy")->isVisible());
    EXPECT_FALSE(rootChild(sum, "vacancy1")->isVisible());
    // Both: 220 right of the end of the first.
    sum->setChildrenCentr(a);
    sum->orderChildren();
    EXPECT_EQ(a->getPosition(), Vec2(1000 + 36, 1000));
    EXPECT_EQ(b->getPosition(), Vec2(1000 + 36 + 124 + 220, 1000));
    // Parts of the row follow the first value's end, here 36 + 124 = 160: the list button 110
    // further on and the second placeholder 282.
    EXPECT_EQ(rootChild(sum, "FileNode_list")->getPosition(), Vec2(124 + 110 + 36, 0));
    EXPECT_EQ(rootChild(sum, "vacancy1")->getPosition(), Vec2(124 + 282 + 36, 0));

    ElementNormal* random = block(ELEMENT_RANDOM);
    ElementNormal* lo = block(ELEMENT_NUMBER);
    ElementNormal* hi = block(ELEMENT_NUMBER);
    random->setChildrenCentr(lo);
    random->setChildrenCentr2(hi);
    random->orderChildren();
    // The gap between the values depends on the kind: 120 here, against 220 for arithmetic.
    EXPECT_EQ(hi->getPosition(), Vec2(133 + 124 + 120, 0));
    EXPECT_EQ(rootChild(random, "Text_Move_1")->getPosition(), Vec2(124 + 10 + 133, 0));
    EXPECT_EQ(rootChild(random, "vacancy1")->getPosition(), Vec2(124 + 182 + 133, 0));
}

// The excesses are 416 x 20 for the comparison and 832 x 40 for the sum. Widths add up to 1788,
// while the height takes the larger 40 and becomes 130.
TEST_F(LayoutTest, TwoFilledSlotsWidenByBothAndHeightenByTheLarger) {
    ElementNormal* outer = block(ELEMENT_COMPARE);
    ElementNormal* inner = block(ELEMENT_ARITHMETIC);
    inner->setChildrenCentr(block(ELEMENT_COMPARE));  // 956 x 110
    outer->setChildrenCentr(block(ELEMENT_COMPARE));  // 540 x 90
    outer->setChildrenCentr2(inner);
    // One call on the outer block is enough, so the nested values are laid out before the row that
    // holds them is measured.
    outer->orderChildren();
    EXPECT_EQ(inner->getImageSize(), Size(956, 110));
    EXPECT_EQ(outer->getImageSize(), Size(540 + 416 + 832, 90 + 40));
}

// The marker's size is set by hand, and a layout pass must read it without recomputing it from the
// pieces. The mouth then becomes 300 + 4 = 304 high.
TEST_F(LayoutTest, AMarkerHeadingAMouthKeepsItsOwnSize) {
    ElementNormal* repeat = block(ELEMENT_REPEAT);
    ElementSign* sign = ElementSign::create();
    canvas_->addChild(sign);
    sign->initElementByIndex(ELEMENT_MOTOR_SPEED);
    // Set after initElementByIndex, which loads the kind's pieces and with them a size of its own.
    sign->setImageSize(Size(620, 300));
    putInMouth(repeat, 2, sign);
    repeat->orderChildren();
    EXPECT_EQ(sign->getImageSize(), Size(620, 300));
    EXPECT_EQ(repeat->getImages()[0]->getImageSize().height, 304);
    EXPECT_EQ(sign->getPosition(), Vec2(40, -100));
    // Laid out on its own, a marker keeps its size as well.
    sign->orderChildren();
    EXPECT_EQ(sign->getImageSize(), Size(620, 300));
}

// The block passes on the slot point of its first piece with an open slot; a block with no such
// piece answers zero.
TEST_F(LayoutTest, TheSlotPointIsTheFirstOpenPiecesOne) {
    EXPECT_EQ(block(ELEMENT_MOTOR_SPEED)->getPointTargetCentr(), Vec2(334, -50));
    EXPECT_EQ(block(ELEMENT_COMPARE)->getPointTargetCentr2(), Vec2(393, 0));
    EXPECT_EQ(block(ELEMENT_IF_ELSE)->getPointTargetCentr(), Vec2(100, -50));
    EXPECT_EQ(block(ELEMENT_WHEN_LIGHT)->getPointTargetCentr(), Vec2());
}

}  // namespace

namespace {

// Row texts that follow the values, in a layout of our own: "Text_Move_2" follows "Text_Move_1",
// and the second value when both slots are filled.
class RowTextTest : public ::testing::Test {
protected:
    // The layouts must be in place before a block is made, since initElementByIndex loads them.
    // The number is 150 wide here, 26 more than the placeholder, so its excess is visible in the
    // sums.
    void SetUp() override {
        files_.put("res/csb/programming/element_node_010.csb", R"({"root": {"type": "Node", "children": [
            {"type": "ImageView", "name": "Image_1", "picture": "ui/Programming/ui_pro_element_bg_009_blue.png",
             "scale9": true, "size": [540, 90], "anchor": [0, 0.5]},
            {"type": "Node", "name": "Node_Centr_point", "position": [36, 0]},
            {"type": "Node", "name": "Node_Bottom_point_2", "position": [393, 0]},
            {"type": "ImageView", "name": "vacancy", "scale9": true, "size": [124, 70], "position": [98, 0]},
            {"type": "Text", "name": "Text_Move_1", "text": "a", "position": [1, 1]},
            {"type": "Text", "name": "Text_Move_2", "text": "b", "position": [2, 2]},
            {"type": "Text", "name": "Text_Move_4", "text": "c", "position": [3, 3]}]}})");
        files_.put("res/csb/programming/element_node_004.csb", R"({"root": {"type": "Node", "children": [
            {"type": "ImageView", "name": "Image_1", "picture": "ui/Programming/ui_pro_element_bg_003.png",
             "scale9": true, "size": [150, 70], "anchor": [0, 0.5]}]}})");
    }
    // These are shared between tests, so leftovers would reach the next one that builds blocks.
    void TearDown() override {
        ElementOperation::getInstance()->resetData();
        ElementDropListReader::purge();
    }
    static ElementUnit* make(eElementIndex kind) {
        ElementUnit* b = ElementNormal::create();
        b->initElementByIndex(kind);
        return b;
    }
    testing_support::LayoutTestFiles files_;
};

TEST_F(RowTextTest, RowTextsGoHomeWithoutAValueAndFollowTheValuesWithThem) {
    ElementUnit* sum = make(ELEMENT_ARITHMETIC);
    engine::Node* root = sum->getSceneRoot();
    // The layout puts the texts at (1, 1), (2, 2) and (3, 3), so these values show that the block
    // itself sets their home positions.
    EXPECT_EQ(root->getChildByName("Text_Move_1")->getPosition(), Vec2(267, 0));
    EXPECT_EQ(root->getChildByName("Text_Move_2")->getPosition(), Vec2(417, 0));
    EXPECT_EQ(root->getChildByName("Text_Move_4")->getPosition(), Vec2(308, 0));
    ElementUnit* a = make(ELEMENT_NUMBER);
    sum->setChildrenCentr(a);
    sum->orderChildren();
    // The first value ends at 36 + 150 = 186. The texts stand 10, 90 and 43 beyond that.
    EXPECT_EQ(root->getChildByName("Text_Move_1")->getPosition(), Vec2(150 + 10 + 36, 0));
    EXPECT_EQ(root->getChildByName("Text_Move_2")->getPosition(), Vec2(150 + 10 + 36 + 80, 0));
    EXPECT_EQ(root->getChildByName("Text_Move_4")->getPosition(), Vec2(150 + 43 + 36, 0));
    ElementUnit* b = make(ELEMENT_NUMBER);
    sum->setChildrenCentr2(b);
    sum->orderChildren();
    // With both slots filled the second text no longer keeps 80 from the first. It moves past the
    // second value's width: 196 + 150 + 40 = 386.
    EXPECT_EQ(root->getChildByName("Text_Move_2")->getPosition(), Vec2(150 + 10 + 36 + 150 + 40, 0));
    EXPECT_EQ(b->getPosition(), Vec2(36 + 150 + 220, 0));
    // The row widened by both values' excess over the 124-wide placeholder.
    EXPECT_EQ(sum->getImageSize(), Size(540 + 26 + 26, 90));
}

}  // namespace

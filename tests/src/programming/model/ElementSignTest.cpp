/*
 * Checks the marker that shows where a dragged block would land, including a ghost for each block
 * hanging below it or in its mouths. markerFor() repeats the steps in the order they depend on:
 * select the block, create the marker, give it the block's kind, then build the ghosts from the
 * selected block. Ghosts are only drawn as child nodes of the marker and take no part in the links
 * between blocks. The size the marker reports is the gap it opens in a chain.
 */
#include <gtest/gtest.h>

#include "../ProgrammingFixture.h"
#include "engine/ui/ImageView.h"
#include "programming/model/ElementSign.h"

namespace {

using engine::Size;
using engine::Vec2;

class SignTest : public ProgrammingFixture {
protected:
    static void putInMouth(ElementUnit* owner, size_t piece, ElementUnit* head) {
        ElementImage* mouth = owner->getImages()[piece].get();
        mouth->setChildrenElement(head);
        head->setElementParent(owner);
        head->setAnnexImage(mouth);
    }
    // The marker as the controller makes it for the selected block: its kind and title, opacity 50.
    ElementSign* markerFor(ElementUnit* dragged, Vec2 at) {
        // Has to come first, because cretChildrenSign() works from the selected block and makes
        // nothing without one.
        ElementOperation::getInstance()->setSelectElementUnit(dragged);
        ElementSign* sign = ElementSign::create();
        sign->setPosition(at);
        canvas_->addChild(sign);
        sign->initElementByIndex(dragged->getIndex());
        sign->setTitleText(dragged->getTitleText());
        sign->setOpacity(50);
        sign->cretChildrenSign();
        return sign;
    }
    static std::vector<ElementSign*> ghosts(ElementSign* sign) {
        std::vector<ElementSign*> out;
        for (engine::Node* child : sign->getChildren()) {
            // The marker's own pieces are child nodes as well; the cast picks out the ghosts.
            if (auto* ghost = dynamic_cast<ElementSign*>(child)) out.push_back(ghost);
        }
        return out;
    }
};

TEST_F(SignTest, APlainBlockGivesOneMarkerWithoutGhosts) {
    ElementNormal* wait = block(ELEMENT_WAIT, Vec2(200, 300));
    wait->setTitleText("pause");
    ElementSign* sign = markerFor(wait, Vec2(50, 60));
    EXPECT_EQ(sign->getType(), ELEMENT_TYPE_SIGN);
    EXPECT_EQ(sign->getIndex(), ELEMENT_WAIT);
    EXPECT_EQ(sign->getTitleText(), "pause");
    EXPECT_TRUE(ghosts(sign).empty());
    EXPECT_EQ(sign->getImageSize(), Size(700, 100));
    // The opacity was set on the marker alone, so 50 here shows that it reaches the piece's image.
    EXPECT_EQ(sign->getImages()[0]->getImage()->getDisplayedOpacity(), 50);
}

TEST_F(SignTest, ARepeatWithItsMouthAndABlockBelowGivesThreeGhostsAndItsBars) {
    ElementNormal* repeat = block(ELEMENT_REPEAT, Vec2(400, 800));
    ElementNormal* first = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* second = block(ELEMENT_WAIT);
    ElementNormal* below = block(ELEMENT_PLAY_SOUND);
    ElementNormal* value = block(ELEMENT_NUMBER);
    putInMouth(repeat, 2, first);
    first->setChildrenBottom(second);
    repeat->setChildrenBottom(below);
    repeat->setChildrenCentr(value);
    repeat->orderChildren();
    repeat->orderChildren();

    ElementSign* sign = markerFor(repeat, Vec2(10, 20));
    std::vector<ElementSign*> made = ghosts(sign);
    ASSERT_EQ(made.size(), 3u);
    // Below first, then the mouth; each ghost keeps its block's offset from the dragged block.
    EXPECT_EQ(made[0]->getIndex(), ELEMENT_PLAY_SOUND);
    EXPECT_EQ(made[1]->getIndex(), ELEMENT_MOTOR_SPEED);
    EXPECT_EQ(made[2]->getIndex(), ELEMENT_WAIT);
    // A ghost is a child of the marker, so its position is the offset between the two original
    // blocks. The marker's own place at (10, 20) does not enter into it.
    EXPECT_EQ(made[0]->getPosition(), below->getPosition() - repeat->getPosition());
    EXPECT_EQ(made[1]->getPosition(), first->getPosition() - repeat->getPosition());
    EXPECT_EQ(made[2]->getPosition(), second->getPosition() - repeat->getPosition());
    for (ElementSign* ghost : made) {
        // Without links, a ghost can never be taken for a block of the chain the marker is put
        // into.
        EXPECT_EQ(ghost->getElementParent(), nullptr);
        EXPECT_EQ(ghost->getChildrenBottom(), nullptr);
        EXPECT_EQ(ghost->getDisplayedOpacity(), 50);
    }
    // The bar is stretched like the dragged block's; the value slot is not ghosted.
    EXPECT_EQ(sign->getImages()[0]->getImageSize(), repeat->getImages()[0]->getImageSize());
    EXPECT_EQ(sign->getImages()[0]->getImage()->getContentSize(), Size(40, 204));
    EXPECT_EQ(sign->getImages()[1]->getImage()->getPosition(), repeat->getImages()[1]->getImage()->getPosition());
    EXPECT_EQ(sign->getChildrenCentr(), nullptr);
    // The gap it opens: the dragged block and the blocks below it.
    EXPECT_EQ(sign->getImageSize(), Size(700, 344 + 100));
    EXPECT_EQ(sign->getImageSize(), repeat->getElementSizeAndChildren());
}

TEST_F(SignTest, NestedMouthsAreGhostedWithTheirBars) {
    ElementNormal* outer = block(ELEMENT_REPEAT);
    ElementNormal* inner = block(ELEMENT_IF);
    ElementNormal* deep = block(ELEMENT_WAIT);
    putInMouth(outer, 2, inner);
    putInMouth(inner, 2, deep);
    outer->orderChildren();
    outer->orderChildren();
    ElementSign* sign = markerFor(outer, Vec2());
    std::vector<ElementSign*> made = ghosts(sign);
    // deep hangs in the mouth of inner, not of outer, so the second ghost proves that mouths are
    // followed into each other.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->getIndex(), ELEMENT_IF);
    EXPECT_EQ(made[1]->getIndex(), ELEMENT_WAIT);
    // The inner bar was stretched around deep, and an unstretched ghost would not match the block
    // it stands for.
    EXPECT_EQ(made[0]->getImages()[0]->getImageSize(), inner->getImages()[0]->getImageSize());
}

TEST_F(SignTest, WithoutASelectedBlockNothingIsMade) {
    ElementSign* sign = ElementSign::create();
    canvas_->addChild(sign);
    sign->initElementByIndex(ELEMENT_WAIT);
    sign->cretChildrenSign();
    // Passing a block directly does not help: with nothing selected there is no position to
    // measure a ghost's offset from.
    sign->cretSignRecursive(block(ELEMENT_WAIT));
    EXPECT_TRUE(ghosts(sign).empty());
    EXPECT_EQ(sign->getImageSize(), Size(700, 100));
}

}  // namespace

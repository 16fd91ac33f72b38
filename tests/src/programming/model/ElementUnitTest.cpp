/*
 * Builds blocks from kind numbers and checks what initialisation leaves on them: connection flags,
 * actor, image pieces, links between pieces, overall size, title and scale. The first group of
 * tests takes its blocks from the shared programming fixture and compares them with a table of
 * expected flags. The second group writes small layouts into a scratch resource root and
 * initialises blocks directly, so piece selection and sizes can be traced to known numbers. Both
 * groups cover blocks that end up without pieces, which must still answer every query made here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ProgrammingFixture.h"
#include "engine/ui/ImageView.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementMenu.h"
#include "programming/model/ElementSign.h"
#include "programming/model/ElementUnit.h"
#include "support/LayoutTestFiles.h"

namespace {

using BuildTest = ProgrammingFixture;

// One expected row, filled by position, so the field order must match the initialisers below. For
// example, {3, true, true, true, false, true} expects kind 3 to have every flag except load.
struct KindFlags {
    eElementIndex kind;
    bool top, bottom, centr, load, group;
};

// The connection flags every kind is built with; the rest stay false.
const KindFlags kKinds[] = {
    {1, true, true, true, false, false},    {2, true, true, true, false, false},
    {3, true, true, true, false, true},     {4, false, false, false, true, false},
    {5, false, true, false, false, false},  {6, true, false, false, false, false},
    {7, true, true, true, false, true},     {8, true, true, true, false, true},
    {9, false, false, true, true, false},   {10, false, false, true, true, false},
    {11, false, false, false, true, false}, {12, true, true, true, false, false},
    {13, true, true, true, false, false},   {14, false, false, true, true, false},
    {15, true, true, false, false, false},  {16, false, true, false, false, false},
    {17, false, true, false, false, false}, {18, false, false, false, true, false},
    {19, false, false, false, true, false}, {20, false, false, false, true, false},
    {21, false, true, false, false, false},
};

TEST_F(BuildTest, EveryKindHasItsFlagsItsActorAndItsPieces) {
    for (const KindFlags& k : kKinds) {
        SCOPED_TRACE("kind " + std::to_string(k.kind));
        ElementNormal* b = block(k.kind);
        EXPECT_EQ(b->getIndex(), k.kind);
        EXPECT_EQ(b->getType(), ELEMENT_TYPE_CANVAS);
        EXPECT_EQ(b->getIsOpenTop(), k.top);
        EXPECT_EQ(b->getIsOpenBottom(), k.bottom);
        EXPECT_EQ(b->getIsOpenCentr(), k.centr);
        EXPECT_EQ(b->getIsLoadCentr(), k.load);
        EXPECT_EQ(b->getIsGroup(), k.group);
        EXPECT_TRUE(b->getIsTouch());
        // ASSERT ends the test on a null actor, because the next lines dereference it.
        ASSERT_NE(b->getActor(), nullptr);
        EXPECT_EQ(b->getActor()->getIndex(), k.kind);
        EXPECT_EQ(b->getActor()->getParent(), b->getSceneRoot());
        EXPECT_EQ(b->getActor()->getElement(), b);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(b->getImages().empty());
        for (const auto& piece : b->getImages()) EXPECT_EQ(piece->getCruElement(), b);
        EXPECT_GT(b->getImageSize().height, 0.0f);
    }
}

// The numbers in each order are positions in getImages(), not links. {2, 0, 1} means piece 2
// points to piece 0, piece 0 to piece 1, and piece 1 to nothing, so the header heads the chain
// although it is stored last.
TEST_F(BuildTest, CShapedKindsChainTheirPiecesFromTheHeader) {
    struct Chain {
        eElementIndex kind;
        std::vector<size_t> order;
    };
    // The size check comes first because the loop indexes pieces with these numbers; a shorter
    // list would be read out of bounds.
    for (const Chain& c : {Chain{3, {2, 0, 1}}, Chain{7, {2, 0, 1}}, Chain{8, {4, 0, 1, 2, 3}}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ElementNormal* b = block(c.kind);
        const auto& pieces = b->getImages();
        ASSERT_EQ(pieces.size(), c.order.size());
        for (size_t i = 0; i + 1 < c.order.size(); ++i) {
            EXPECT_EQ(pieces[c.order[i]]->getChildrenBottom(), pieces[c.order[i + 1]].get());
        }
        EXPECT_EQ(pieces[c.order.back()]->getChildrenBottom(), nullptr);
        // Nothing hangs below the header from another piece.
        for (const auto& piece : pieces) EXPECT_NE(piece->getChildrenBottom(), pieces[c.order.front()].get());
    }
    // Kinds without the group flag get no links between pieces.
    for (eElementIndex kind : {1, 4, 9, 21}) EXPECT_EQ(block(kind)->getImages()[0]->getChildrenBottom(), nullptr);
}

TEST_F(BuildTest, AKindOutsideTheTableHasNothing) {
    // The values just below and just above the table's 1 to 21, and a negative one. The block
    // still remembers the number it was given.
    for (eElementIndex kind : {0, 22, -3}) {
        ElementNormal* b = block(kind);
        EXPECT_EQ(b->getIndex(), kind);
        EXPECT_EQ(b->getSceneRoot(), nullptr);
        EXPECT_EQ(b->getActor(), nullptr);
        EXPECT_TRUE(b->getImages().empty());
        EXPECT_EQ(b->getImageSize(), engine::Size());
        EXPECT_FALSE(b->getIsOpenTop() || b->getIsOpenBottom() || b->getIsOpenCentr() || b->getIsLoadCentr() ||
                     b->getIsGroup());
        EXPECT_EQ(b->getTitleText(), "");
        // No expectation follows these two calls: the check is that they return normally on a
        // block with no scene root.
        b->setTitleText("ignored");
        b->orderChildren();
    }
}

// None of these blocks is initialised with a kind, so the role must already be set by create(). A
// plain unit counts as a canvas block.
TEST_F(BuildTest, RolesComeFromTheSubclass) {
    ElementUnit* plain = ElementUnit::create();
    EXPECT_EQ(plain->getType(), ELEMENT_TYPE_CANVAS);
    EXPECT_EQ(ElementMenu::create()->getType(), ELEMENT_TYPE_PALETTE);
    EXPECT_EQ(ElementSign::create()->getType(), ELEMENT_TYPE_SIGN);
    EXPECT_TRUE(plain->isCascadeOpacityEnabled());
    EXPECT_EQ(plain->getElementParent(), nullptr);
}

TEST_F(BuildTest, TheTitleIsTheRootsText1) {
    ElementNormal* motor = block(ELEMENT_MOTOR_SPEED);
    EXPECT_EQ(motor->getTitleText(), "motor speed");
    motor->setTitleText("left wheel");
    EXPECT_EQ(motor->getTitleText(), "left wheel");
    // The number block has no title.
    ElementNormal* number = block(ELEMENT_NUMBER);
    // Writing a title here is silently dropped, and reading it back gives an empty string rather
    // than failing.
    number->setTitleText("x");
    EXPECT_EQ(number->getTitleText(), "");
}

// A layout of our own in a scratch resource root: only direct "Image*" children are pieces, in
// child order, and the palette keeps the root's scale.
class ScratchLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        files_.putPng("res/ui/a.png", 10, 10);
        // Each child that must be skipped breaks one condition: Image_4 is nested, Image_plain is
        // not an image view, and NotImage lacks the name prefix. Image_2 stands before Image_1 so
        // that sorting by name would show up as a wrong order.
        files_.put("res/csb/programming/element_node_004.csb", R"({"root": {"type": "Node", "scale": 0.8, "children": [
            {"type": "ImageView", "name": "Image_2", "picture": "ui/ui_pro_element_bg_003.png", "scale9": true,
             "size": [100, 40], "position": [0, 0]},
            {"type": "Node", "name": "Node_2", "children": [
              {"type": "ImageView", "name": "Image_4", "picture": "ui/x.png", "scale9": true, "size": [50, 50]}]},
            {"type": "Node", "name": "Image_plain"},
            {"type": "ImageView", "name": "NotImage", "picture": "ui/x.png", "scale9": true, "size": [5, 5]},
            {"type": "ImageView", "name": "Image_1", "picture": "ui/other.png", "scale9": true, "size": [300, 20]}
        ]}})");
        // A root with no children, used for the block without pieces.
        files_.put("res/csb/programming/element_node_001.csb", R"({"root": {"type": "Node"}})");
    }
    // The singleton and the reader's static state outlive a single test, so both are cleared here.
    // The fixture's files_ member still exists at this point, as it is destroyed only after
    // TearDown.
    void TearDown() override {
        ElementOperation::getInstance()->resetData();
        ElementDropListReader::purge();
    }
    testing_support::LayoutTestFiles files_;
};

// Image_2 is 100 by 40 and Image_1 is 300 by 20, which gives 300 by 60. Counting NotImage as well
// would make the height 65. The two pieces also differ in their load flag, so it is decided for
// each piece and not copied from the block.
TEST_F(ScratchLayoutTest, OnlyDirectImageChildrenBecomePiecesInChildOrder) {
    ElementUnit* b = ElementNormal::create();
    b->initElementByIndex(ELEMENT_NUMBER);
    ASSERT_EQ(b->getImages().size(), 2u);
    EXPECT_EQ(b->getImages()[0]->getImage()->getName(), "Image_2");
    EXPECT_EQ(b->getImages()[1]->getImage()->getName(), "Image_1");
    EXPECT_TRUE(b->getImages()[0]->getIsLoadCentr());
    EXPECT_FALSE(b->getImages()[1]->getIsLoadCentr());
    // Widest piece, summed heights.
    EXPECT_EQ(b->getImageSize(), engine::Size(300, 60));
    EXPECT_FLOAT_EQ(b->getSceneRoot()->getScale(), 1.0f);
}

// All three roles read the same layout with scale 0.8; the canvas and sign blocks reset it to 1.
TEST_F(ScratchLayoutTest, APaletteBlockKeepsTheLayoutScale) {
    ElementMenu* palette = ElementMenu::create();
    palette->initElementByIndex(ELEMENT_NUMBER);
    EXPECT_FLOAT_EQ(palette->getSceneRoot()->getScale(), 0.8f);
    ElementSign* sign = ElementSign::create();
    sign->initElementByIndex(ELEMENT_NUMBER);
    EXPECT_FLOAT_EQ(sign->getSceneRoot()->getScale(), 1.0f);
}

// The layout loads but yields no pieces, so unlike a kind outside the table the block still gets
// its actor.
TEST_F(ScratchLayoutTest, ALayoutWithoutPiecesGivesAnEmptyBlock) {
    ElementUnit* b = ElementNormal::create();
    b->initElementByIndex(ELEMENT_MOTOR_SPEED);
    EXPECT_TRUE(b->getImages().empty());
    EXPECT_EQ(b->getImageSize(), engine::Size());
    EXPECT_NE(b->getActor(), nullptr);
    EXPECT_EQ(b->getTitleText(), "");
}

}  // namespace

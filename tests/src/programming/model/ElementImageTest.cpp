/*
 * Checks how a piece of a block derives its role from its picture's file name and its attach
 * points from marker nodes beside the image. The fixture builds a root with markers and one image,
 * and initElementImage reads both to set the open flags, targets and sizes. The later tests change
 * links or targets directly and check how far a change travels along a chain of pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "../ProgrammingFixture.h"
#include "engine/scene/Node.h"
#include "engine/ui/ImageView.h"
#include "programming/model/ElementImage.h"

namespace {

using engine::Size;
using engine::Vec2;

// A piece on a layout root that holds the marker nodes M, N, O and the third bottom point.
class PieceRoleTest : public ::testing::Test {
protected:
    // Builds a fresh root on each call and leaves it in root_, so two pieces made in one test hang
    // on different roots and root_ refers to the later one.
    ElementImage* pieceFor(const std::string& picture) {
        root_ = engine::Node::create();
        // The markers have distinct positions, so a target read from the wrong marker shows up as
        // a wrong value.
        for (auto [name, at] : {std::pair{"Node_Bottom_point_1", Vec2(0, -90)}, std::pair{"Node_Bottom_point_2", Vec2(40, -80)},
                                std::pair{"Node_Centr_point", Vec2(200, -45)}, std::pair{"Node_Bottom_point_3", Vec2(40, -300)}}) {
            engine::Node* marker = engine::Node::create();
            marker->setName(name);
            marker->setPosition(at);
            root_->addChild(marker);
        }
        engine::ui::ImageView* image = engine::ui::ImageView::create("ui/Programming/" + picture);
        image->setScale9Enabled(true);
        image->setContentSize(Size(500, 77));
        // The image has to be under the root before initElementImage runs: that call gets just the
        // image and reaches the markers through its parent.
        root_->addChild(image);
        ElementImage* piece = ElementImage::create();
        piece->initElementImage(image);
        return piece;
    }
    engine::Node* root_ = nullptr;
};

// Expected result for one picture. A target of zero means that the piece takes no point from the
// markers, and the height is the piece's size, which can differ from the image's 77.
struct Role {
    const char* picture;
    bool centr, centr2, top, bottom, load, group;
    Vec2 bottomTarget, centrTarget, centr2Target;
    float height;
};

// For pictures hanging on the first or second bottom marker the height can come from that marker:
// bg_006 hangs at y -80 and is 80 high. The third marker does not count this way, so bg_008_02
// hangs at -300 and stays 77. The match is on the exact name: bg_001_bllue gets a role,
// bg_001_blue gets none.
TEST_F(PieceRoleTest, ThePictureNameGivesTheRole) {
    const Vec2 m(0, -90), n(40, -80), o(200, -45), p3(40, -300), none;
    const Role roles[] = {
        {"ui_pro_element_bg_001_bllue.png", true, false, true, true, false, false, m, o, none, 90},
        {"ui_pro_element_bg_001_green.png", true, false, true, true, false, false, m, o, none, 90},
        {"ui_pro_element_bg_001_yellow.png", true, false, true, true, false, false, m, o, none, 90},
        {"ui_pro_element_bg_001_red.png", false, false, false, true, false, false, m, o, none, 90},
        {"ui_pro_element_bg_003.png", false, false, false, false, true, false, none, o, none, 77},
        {"ui_pro_element_bg_006.png", true, false, true, true, false, true, n, o, none, 80},
        {"ui_pro_element_bg_008_02.png", false, false, false, true, false, true, p3, none, none, 77},
        {"ui_pro_element_bg_008.png", false, false, false, true, false, false, m, none, none, 77},
        {"ui_pro_element_bg_004_blue.png", true, true, false, false, true, false, none, o, n, 77},
        {"ui_pro_element_bg_004_green.png", true, true, false, false, true, false, none, o, n, 77},
        {"ui_pro_element_bg_004_red.png", true, true, false, false, true, false, none, o, n, 77},
        {"ui_pro_element_bg_009_blue.png", true, true, false, false, true, false, none, o, n, 77},
        {"ui_pro_element_bg_001_blue.png", false, false, false, false, false, false, none, none, none, 77},
        {"ui_pro_element_bg_007.png", false, false, false, false, false, false, none, none, none, 77},
    };
    for (const Role& r : roles) {
        SCOPED_TRACE(r.picture);
        ElementImage* piece = pieceFor(r.picture);
        EXPECT_EQ(piece->getIsOpenCentr(), r.centr);
        EXPECT_EQ(piece->getIsOpenCentr2(), r.centr2);
        EXPECT_EQ(piece->getIsOpenTop(), r.top);
        EXPECT_EQ(piece->getIsOpenBottom(), r.bottom);
        EXPECT_EQ(piece->getIsLoadCentr(), r.load);
        EXPECT_EQ(piece->getIsGroupImage(), r.group);
        EXPECT_EQ(piece->getPointTargetBottom(), r.bottomTarget);
        EXPECT_EQ(piece->getPointTargetCentr(), r.centrTarget);
        EXPECT_EQ(piece->getPointTargetCentr2(), r.centr2Target);
        EXPECT_EQ(piece->getImageSize(), Size(500, r.height));
        EXPECT_EQ(piece->getInitialImageSize(), Size(500, r.height));
        // The content size remains the image's own 77 even where the piece's height was taken from
        // a marker.
        EXPECT_EQ(piece->getInitialContentSize(), Size(500, 77));
    }
}

// The second slot point comes from Node_Bottom_point_2. Without it the slot is still open, but its
// target is zero.
TEST_F(PieceRoleTest, AValueRowWithoutASecondPointKeepsTheSecondTargetAtZero) {
    ElementImage* piece = pieceFor("ui_pro_element_bg_009_blue.png");
    EXPECT_EQ(piece->getPointTargetCentr2(), Vec2(40, -80));
    root_->removeChildByName("Node_Bottom_point_2");
    ElementImage* alone = ElementImage::create();
    // The image was added last, so it is still the back of the child list after a marker is
    // removed.
    alone->initElementImage(static_cast<engine::ui::ImageView*>(root_->getChildren().back()));
    EXPECT_TRUE(alone->getIsOpenCentr2());
    EXPECT_EQ(alone->getPointTargetCentr2(), Vec2());
}

// A bottom move is added to the piece and passed on to the pieces linked below, never upwards.
// With (0, -10), a goes from (40, -80) to (40, -90) and b from (0, -90) to (0, -100). A slot move
// stays with the piece it is called on.
TEST_F(PieceRoleTest, TargetsMoveDownThePieceChain) {
    ElementImage* a = pieceFor("ui_pro_element_bg_006.png");
    ElementImage* b = pieceFor("ui_pro_element_bg_008.png");
    a->setChildrenBottom(b);
    a->setPointTargetMove(Vec2(0, -10));
    EXPECT_EQ(a->getPointTargetBottom(), Vec2(40, -90));
    EXPECT_EQ(b->getPointTargetBottom(), Vec2(0, -100));
    b->setPointTargetMove(Vec2(5, 0));
    EXPECT_EQ(a->getPointTargetBottom(), Vec2(40, -90));
    a->setPointTargetCentrMove(Vec2(1, 2));
    EXPECT_EQ(a->getPointTargetCentr(), Vec2(201, -43));
    EXPECT_EQ(b->getPointTargetCentr(), Vec2());
}

TEST_F(PieceRoleTest, InitClearsTheLinks) {
    ElementImage* a = pieceFor("ui_pro_element_bg_006.png");
    // Linking the piece to itself gives init() a link to clear, and one that would loop if it were
    // followed.
    a->setChildrenBottom(a);
    EXPECT_TRUE(a->init());
    EXPECT_EQ(a->getChildrenBottom(), nullptr);
    EXPECT_EQ(a->getChildrenElement(), nullptr);
    EXPECT_EQ(a->getCruElement(), nullptr);
}

}  // namespace

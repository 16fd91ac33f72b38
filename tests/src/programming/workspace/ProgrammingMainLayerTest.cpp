#include <gtest/gtest.h>

#include "../ProgrammingFixture.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "support/FrameDriver.h"

namespace {

class ScreenTest : public ProgrammingFixture {
protected:
    ProgrammingMainLayer* openScreen() {
        ProgrammingMainLayer* screen = ProgrammingMainLayer::create();
        screen->setName("ProgrammingMainLayer");
        scene_->addChild(screen);
        return screen;
    }
    testing_support::FrameDriver frames_;
};

TEST_F(ScreenTest, BuildingTheScreenRegistersItAndItsCanvasAndDropsOldBlocks) {
    ElementOperation* op = ElementOperation::getInstance();
    ElementNormal* old = block(ELEMENT_WAIT);
    op->addElementUnitSingle(old);
    ProgrammingMainLayer* screen = openScreen();
    EXPECT_EQ(op->getCruProgrammingMainLayer(), screen);
    EXPECT_EQ(op->getCruEditingLayer(), screen->getEditingLayer());
    EXPECT_TRUE(op->getElementArr().empty());
    EXPECT_FALSE(screen->getRunElement());
    EXPECT_FALSE(screen->getShowMune());
    EXPECT_EQ(screen->getCopyToggle(), nullptr);
    EXPECT_EQ(screen->getMethodGuideLayer(), nullptr);
}

TEST_F(ScreenTest, FlagsAndThePalette) {
    ProgrammingMainLayer* screen = openScreen();
    screen->setShowMune(true);
    screen->setRunElement(true);
    EXPECT_TRUE(screen->getRunElement());
    screen->hideMune();
    EXPECT_FALSE(screen->getShowMune());
}

TEST_F(ScreenTest, TheDeleteAreaLightsUpAndGoesOutInATenthOfASecond) {
    ProgrammingMainLayer* screen = openScreen();
    engine::LayerColor* area = screen->getBucketLayer();
    ASSERT_NE(area, nullptr);
    engine::Node* bucket = area->getChildByTag(ProgrammingMainLayer::kBucketTag);
    engine::Node* lid = area->getChildByTag(ProgrammingMainLayer::kLidTag);
    ASSERT_NE(bucket, nullptr);
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(area->getOpacity(), 0);
    EXPECT_EQ(lid->getOpacity(), 0);

    screen->showLayerColor(true);
    EXPECT_TRUE(screen->getIsShowBucket());
    frames_.stepSeconds(0.11f);
    EXPECT_EQ(area->getOpacity(), 200);
    EXPECT_EQ(bucket->getOpacity(), 255);
    EXPECT_EQ(lid->getOpacity(), 255);
    EXPECT_FLOAT_EQ(lid->getRotation(), 45.0f);

    screen->showLayerColor(false);
    EXPECT_FALSE(screen->getIsShowBucket());
    frames_.stepSeconds(0.11f);
    EXPECT_EQ(area->getOpacity(), 0);
    EXPECT_EQ(bucket->getOpacity(), 0);
    EXPECT_FLOAT_EQ(lid->getRotation(), 0.0f);
}

TEST_F(ScreenTest, TheTutorialMakesNumberBlocksOnTheCanvasAndMovesOn) {
    ProgrammingMainLayer* screen = openScreen();
    ProMethodGuideLayer* guide = ProMethodGuideLayer::create();
    screen->addChild(guide, 200);
    screen->setMethodGuideLayer(guide);
    EXPECT_EQ(screen->getMethodGuideLayer(), guide);

    ElementUnit* number = guide->createElement("7");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getIndex(), ELEMENT_NUMBER);
    EXPECT_EQ(number->getParent(), screen->getEditingLayer());
    auto* button = static_cast<engine::ui::Button*>(
        number->getSceneRoot()->getChildByName("FileNode_1")->getChildByName("Button_1"));
    EXPECT_EQ(button->getTitleText(), "7");
    ASSERT_EQ(ElementOperation::getInstance()->getElementArr().size(), 1u);
    EXPECT_EQ(ElementOperation::getInstance()->getElementArr()[0].get(), number);

    guide->nextGuide();
    guide->nextGuide();
    EXPECT_EQ(guide->getStepsAdvanced(), 2);

    // Closed, the screen no longer knows it.
    guide->removeFromParent();
    engine::Director::getInstance()->getAutoreleasePool()->clear();
    EXPECT_EQ(screen->getMethodGuideLayer(), nullptr);
}

TEST_F(ScreenTest, NoNumberBlockWithoutACanvas) {
    ElementOperation::getInstance()->setCruEditingLayer(nullptr);
    ProMethodGuideLayer* guide = ProMethodGuideLayer::create();
    EXPECT_EQ(guide->createElement("1"), nullptr);
}

}  // namespace

/*
 * Walks a four-page guide by tapping its button and checks the layout, sound and callback of each
 * page. Taps raise the page up to the page count, while showGuide jumps to a page directly. The
 * last page replaces the clipped dimming with a full one and adds two edge markers. The guide
 * stays in its parent throughout, so closing it is left to whoever sets the callback.
 */
#include "course/ManualGuide.h"

#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "tests/src/course/CourseScreenFixture.h"

namespace {

class ManualGuideTest : public CourseScreenFixture {
protected:
    // Returns null after a failed expectation instead of adding it to the scene; each test then
    // stops at its own ASSERT.
    ManualGuide* guide() {
        ManualGuide* layer = keep(ManualGuide::create());
        EXPECT_NE(layer, nullptr);
        if (layer) scene->addChild(layer);
        return layer;
    }
    // The positions of four widgets serve as a fingerprint of the page's layout, so an unchanged
    // list means no other page was laid out.
    static std::vector<engine::Vec2> widgets(ManualGuide* layer) {
        std::vector<engine::Vec2> at;
        for (const char* name : {"next", "pemra", "jiantou", "toast"}) at.push_back(find(layer, name)->getPosition());
        return at;
    }
};

}  // namespace

TEST_F(ManualGuideTest, FourPagesLaidOutTheCallbackOnEveryTap) {
    ManualGuide* layer = guide();
    ASSERT_NE(layer, nullptr);
    int calls = 0;
    layer->nextCallback = [&] { ++calls; };
    // Rows are in page order, but the text keys are not numbered alike: page 4 uses guide_build_5.
    // Its arrow values are checked too, although the arrow is hidden there.
    const struct {
        const char* key;
        engine::Vec2 pemra, next;
        bool flipX, flipY;
        float rotation;
        engine::Vec2 arrow, text;
        engine::Size textSize;
    } pages[] = {
        {"guide_build_1", {1800, 730}, {1490, 885}, true, true, 90, {1475, 700}, {1560, 1245}, {850, 500}},
        {"guide_build_2", {1695, 768}, {990, 960}, true, true, 210, {360, 1130}, {1000, 1115}, {1000, 200}},
        {"guide_build_3", {1750, 580}, {940, 390}, false, true, -30, {300, 350}, {970, 675}, {1200, 400}},
        {"guide_build_5", {1785, 630}, {1420, 750}, false, false, 70, {1335, 1295}, {1565, 1025}, {670, 300}},
    };
    auto* arrow = find<engine::ui::ImageView>(layer, "jiantou");
    auto* text = find<engine::ui::Text>(layer, "toast");
    for (int page = 1; page <= 4; ++page) {
        const auto& at = pages[page - 1];
        SCOPED_TRACE(page);
        EXPECT_EQ(layer->getPage(), page);
        EXPECT_EQ(find(layer, "pemra")->getPosition(), at.pemra);
        EXPECT_EQ(find(layer, "next")->getPosition(), at.next);
        EXPECT_EQ(arrow->isFlippedX(), at.flipX);
        EXPECT_EQ(arrow->isFlippedY(), at.flipY);
        EXPECT_FLOAT_EQ(arrow->getRotation(), at.rotation);
        EXPECT_EQ(arrow->getPosition(), at.arrow);
        EXPECT_EQ(arrow->isVisible(), page != 4);
        EXPECT_EQ(text->getPosition(), at.text);
        EXPECT_EQ(text->getContentSize(), at.textSize);
        EXPECT_EQ(text->getString(), CommonManager::getInstance()->getStringByName(at.key));
        // Checked before this page's tap, so page 3 expects the two calls made by the taps on
        // pages 1 and 2.
        EXPECT_EQ(calls, page - 1);
        // Clears the recorded sounds, so the list after the tap holds that tap's key sound and
        // nothing from earlier pages.
        engine::SimpleAudioEngine::getInstance()->reset();
        tap(layer, "next");
        EXPECT_EQ(sounds(), std::vector<std::string>{VoiceManager::getVoiceFile(VOICE_KEY_PRESS)});
    }
    // On page 4 a tap keeps the page, still calls back; the guide never removes itself.
    EXPECT_EQ(layer->getPage(), 4);
    EXPECT_EQ(calls, 4);
    tap(layer, "next");
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(layer->getParent(), scene);
}

TEST_F(ManualGuideTest, TheLastPageDimsAllWithoutAHoleAndMarksTheEdges) {
    // A view 2400 wide is 352 wider than the 2048 design width, and half of that, 176, is the
    // shift. The stencil at x 1024 therefore lands on 1200, while y stays as it is.
    setView(2400);
    ManualGuide* layer = guide();
    ASSERT_NE(layer, nullptr);
    // The layout root and a stencil given in design coordinates move by the same shift.
    EXPECT_EQ(layer->getLayoutRoot()->getPosition(), engine::Vec2(176, 0));
    auto* hole = engine::Sprite::create("res/ui/guide/guidezz.png");
    hole->setPosition(1024, 768);
    layer->initClip(hole);
    EXPECT_EQ(layer->getClipper()->getStencil(), hole);
    EXPECT_EQ(hole->getPosition(), engine::Vec2(1200, 768));
    EXPECT_TRUE(layer->getClipper()->isInverted());
    EXPECT_FLOAT_EQ(layer->getClipper()->getAlphaThreshold(), 0.05f);
    EXPECT_EQ(layer->getFullDim(), nullptr);

    // The guide starts on page 1, so three taps reach page 4, where the clipper is dropped.
    for (int tapCount = 0; tapCount < 3; ++tapCount) tap(layer, "next");
    EXPECT_EQ(layer->getPage(), 4);
    EXPECT_EQ(layer->getClipper(), nullptr);
    // A null clipper pointer alone would not prove that the node left the tree, so the children
    // are searched as well.
    for (engine::Node* child : layer->getChildren()) EXPECT_EQ(dynamic_cast<engine::ClippingNode*>(child), nullptr);
    ASSERT_NE(layer->getFullDim(), nullptr);
    EXPECT_EQ(layer->getFullDim()->getOpacity(), 200);
    EXPECT_EQ(layer->getFullDim()->getContentSize(), engine::Size(2400, 1536));
    EXPECT_EQ(layer->getFullDim()->getCameraMask(), 4);
    // Both markers are centred 40.5 inside their edge. The right one is measured from the view
    // width, here 2359.5, so it follows a wider screen; y 768 is half the height of 1536.
    const struct {
        const char* name;
        float x;
    } edges[] = {{"edgeLeft", 40.5f}, {"edgeRight", 2400 - 40.5f}};
    for (const auto& edge : edges) {
        engine::Node* node = layer->getChildByName(edge.name);
        ASSERT_NE(node, nullptr) << edge.name;
        EXPECT_EQ(node->getPosition(), engine::Vec2(edge.x, 768)) << edge.name;
        EXPECT_EQ(node->getLocalZOrder(), 1);
        EXPECT_EQ(node->getCameraMask(), 4);
    }
    // Shown again, page 4 adds nothing more.
    const size_t children = layer->getChildrenCount();
    // The dim layer and the markers must be made once; a changed child count would mean that they
    // were stacked again.
    layer->showGuide(4);
    EXPECT_EQ(layer->getChildrenCount(), children);
}

TEST_F(ManualGuideTest, PageCountBoundsTheTapsAndOtherPagesChangeNothing) {
    ManualGuide* layer = guide();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getGuideAllNum(), 4);
    // With a count of 2 the first tap goes from page 1 to 2, and the other two leave it there.
    layer->setGuideAllNum(2);
    // Without a callback the taps only page on, up to the count.
    for (int tapCount = 0; tapCount < 3; ++tapCount) tap(layer, "next");
    EXPECT_EQ(layer->getPage(), 2);
    const auto before = widgets(layer);
    // One page below the range, one above it and a negative one: the guide has to ignore each and
    // keep its widgets in place.
    for (int page : {0, 5, -1}) {
        layer->showGuide(page);
        EXPECT_EQ(widgets(layer), before) << page;
    }
    EXPECT_EQ(layer->getParent(), scene);
}

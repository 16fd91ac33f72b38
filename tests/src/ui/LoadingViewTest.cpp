/*
 * Checks the loading overlay from the outside: it is created, added to the fixture's scene, and
 * judged by its named nodes, by the spinner's angle after stepped frames and by the touches that
 * reach a recorder placed beneath it. The animation is driven by frames.step, so the angles do not
 * depend on real time.
 */
#include "core/KelTool.h"
#include "engine/loader/Timeline.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Text.h"
#include "tests/src/ui/TouchRecorder.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/LoadingView.h"

namespace {

using LoadingViewTest = UiFixture;

TEST_F(LoadingViewTest, ShowsTheLoadingTextOverADimLayerAndLoopsItsAnimation) {
    auto* view = LoadingView::create();
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    auto* tx = dynamic_cast<engine::ui::Text*>(view->getLayoutRoot()->getChildByName("tx"));
    ASSERT_NE(tx, nullptr);
    EXPECT_EQ(tx->getString(), "Loading");
    auto* dim = dynamic_cast<engine::LayerColor*>(view->getChildren().front());
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getLocalZOrder(), 0);
    EXPECT_EQ(dim->getOpacity(), 200);

    engine::Node* spinner = KelTool::getNodeByName("spinner", view);
    ASSERT_NE(spinner, nullptr);
    // Half a round of 60 frames, so the spinner has turned 180 of its 360 degrees.
    frames.step(30, 1.0f / 60);
    EXPECT_FLOAT_EQ(spinner->getRotation(), 180);
    // One round is 60 frames; it goes on from frame 0.
    frames.step(60, 1.0f / 60);
    EXPECT_FLOAT_EQ(spinner->getRotation(), 180);
}

TEST_F(LoadingViewTest, SwallowsEveryTouchWhileShown) {
    auto* below = TouchRecorder::create();
    scene->addChild(below);
    auto* view = LoadingView::create();
    ASSERT_NE(view, nullptr);
    scene->addChild(view, 10);
    for (const engine::Vec2& at : {engine::Vec2(1, 1), engine::Vec2(1024, 660), engine::Vec2(2047, 1535)}) {
        touches.down(0, at);
        touches.move(0, at);
        touches.up(0, at);
    }
    EXPECT_TRUE(below->seen.empty());
    view->removeFromParent();
    touches.tap(engine::Vec2(1, 1));
    // The tap has no move, so the recorder notes "began" and "ended". This proves that it was
    // listening all along and that the view had kept the earlier touches from it.
    EXPECT_EQ(below->seen.size(), 2u);
}

TEST_F(LoadingViewTest, NoLayoutNoView) {
    // The layout goes from this test's own copy of the resources, so other tests still find it.
    remove("res/csb/common/loading.csb");
    EXPECT_EQ(LoadingView::create(), nullptr);
}

}  // namespace

/*
 * Feeds raw platform touches into a view and checks that a listener on the running scene sees them
 * in design coordinates. The view must be set on the director and the scene running before the
 * first touch. The view also tracks which ids are down, which decides what a later begin or end
 * may do.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"

using engine::Vec2;

TEST(GLView, PlatformTouchesArriveInDesignSpace) {
    auto* director = engine::Director::getInstance();
    auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 1920, 1080));
    // Fixing the height gives a scale of 1080 / 1536 = 0.703125, so the visible design width is
    // 1920 / 0.703125 = 2730.67.
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setOpenGLView(view);
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);

    std::vector<engine::Vec2> design, inView;
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        design.push_back(t->getLocation());
        inView.push_back(t->getLocationInView());
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);

    const int ids[] = {1, 1};
    const float xs[] = {0.0f, 960.0f};
    const float ys[] = {1080.0f, 540.0f};
    view->handleTouchesBegin(1, ids, xs, ys);
    view->handleTouchesBegin(1, ids, xs + 1, ys + 1);  // id 1 is already down: ignored
    view->handleTouchesMove(1, ids + 1, xs + 1, ys + 1);
    const int unknown[] = {5};
    view->handleTouchesEnd(1, unknown, xs, ys);  // never began: ignored
    EXPECT_EQ(view->activeTouchCount(), 1u);
    view->handleTouchesEnd(1, ids, xs, ys);
    EXPECT_EQ(view->activeTouchCount(), 0u);

    ASSERT_EQ(design.size(), 1u);
    EXPECT_NEAR(design[0].x, 0.0f, 1e-3f);
    // Screen y grows downwards and design y upwards, so the bottom-left touch at (0, 1080) lands
    // on the design origin.
    EXPECT_NEAR(design[0].y, 0.0f, 1e-3f);
    EXPECT_EQ(inView[0], Vec2(0, 1080));
    Vec2 centre = view->screenToDesign(Vec2(960, 540));
    EXPECT_NEAR(centre.x, 1365.333f, 1e-2f);
    EXPECT_NEAR(centre.y, 768.0f, 1e-3f);
}

/*
 * Checks the nine points, the rectangle and the notch flag of the visible area against the
 * Director's own origin and size, on a view that cuts off the design's sides. It then changes the
 * view to show that the values were taken once and stay.
 */
#include "tests/src/ui/UiFixture.h"
#include "ui/VisibleRect.h"

namespace {

using VisibleRectTest = UiFixture;

TEST_F(VisibleRectTest, PointsOfTheVisibleAreaTakenOnce) {
    // NO_BORDER scales by the larger of 1536 / 2048 and 1536 / 1536, which is 1. So 1536 of the
    // 2048 design points are visible and the origin lies at x = (2048 - 1536) / 2 = 256.
    setView(1536, engine::ResolutionPolicy::NO_BORDER, 1536);
    const engine::Vec2 o = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size s = engine::Director::getInstance()->getVisibleSize();
    ASSERT_GT(o.x, 0);
    EXPECT_EQ(VisibleRect::getVisibleRect().origin, o);
    EXPECT_EQ(VisibleRect::getVisibleRect().size, s);
    EXPECT_EQ(VisibleRect::left(), engine::Vec2(o.x, o.y + s.height / 2));
    EXPECT_EQ(VisibleRect::right(), engine::Vec2(o.x + s.width, o.y + s.height / 2));
    EXPECT_EQ(VisibleRect::top(), engine::Vec2(o.x + s.width / 2, o.y + s.height));
    EXPECT_EQ(VisibleRect::bottom(), engine::Vec2(o.x + s.width / 2, o.y));
    EXPECT_EQ(VisibleRect::center(), engine::Vec2(o.x + s.width / 2, o.y + s.height / 2));
    EXPECT_EQ(VisibleRect::leftTop(), engine::Vec2(o.x, o.y + s.height));
    EXPECT_EQ(VisibleRect::rightTop(), engine::Vec2(o.x + s.width, o.y + s.height));
    EXPECT_EQ(VisibleRect::leftBottom(), o);
    EXPECT_EQ(VisibleRect::rightBottom(), engine::Vec2(o.x + s.width, o.y));
    EXPECT_FALSE(VisibleRect::getIsIphoneX());

    setView(2730, engine::ResolutionPolicy::FIXED_HEIGHT);
    // A fresh reading would give x = 1365; the stored centre is still 256 + 768 = 1024.
    EXPECT_EQ(VisibleRect::center(), engine::Vec2(o.x + s.width / 2, o.y + s.height / 2));
}

}  // namespace

#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

// Corners, edge midpoints and centre of the visible area, in design units. The area is taken from
// the director on first use and kept: a later change of the visible area is not seen.
class VisibleRect {
public:
    static engine::Rect getVisibleRect();
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();
    static bool getIsIphoneX() { return false; }

private:
    static void lazyInit();
    static engine::Rect s_visibleRect;
};

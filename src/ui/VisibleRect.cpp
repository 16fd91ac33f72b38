/*
 * Works out anchor points of the visible area from one rectangle shared by the whole program. Each
 * public function here first calls lazyInit, which fills the rectangle from the director, and then
 * adds the whole or half size to the origin. With origin (0, 60) and size 1280 by 600, center
 * gives (640, 360) and rightTop (1280, 660), y growing upward.
 */
#include "ui/VisibleRect.h"

#include "engine/base/Director.h"

engine::Rect VisibleRect::s_visibleRect;

void VisibleRect::lazyInit() {
    // A size of 0 by 0 stands for not yet filled. If the director itself reports such a size, the
    // next call asks again, so an early call does not fix an empty area for good.
    if (s_visibleRect.size.width == 0.0f && s_visibleRect.size.height == 0.0f) {
        auto* director = engine::Director::getInstance();
        s_visibleRect.origin = director->getVisibleOrigin();
        s_visibleRect.size = director->getVisibleSize();
    }
}

engine::Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_visibleRect;
}

engine::Vec2 VisibleRect::left() {
    lazyInit();
    const engine::Rect& r = s_visibleRect;
    return {r.origin.x, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::right() {
    lazyInit();
    const engine::Rect& r = s_visibleRect;
    return {r.origin.x + r.size.width, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::top() {
    lazyInit();
    const engine::Rect& r = s_visibleRect;
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height};
}

engine::Vec2 VisibleRect::bottom() {
    lazyInit();
    const engine::Rect& r = s_visibleRect;
    return {r.origin.x + r.size.width / 2, r.origin.y};
}

engine::Vec2 VisibleRect::center() {
    lazyInit();
    const engine::Rect& r = s_visibleRect;
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::leftTop() {
    lazyInit();
    const engine::Rect& r = s_visibleRect;
    return {r.origin.x, r.origin.y + r.size.height};
}

engine::Vec2 VisibleRect::rightTop() {
    lazyInit();
    const engine::Rect& r = s_visibleRect;
    return {r.origin.x + r.size.width, r.origin.y + r.size.height};
}

engine::Vec2 VisibleRect::leftBottom() {
    lazyInit();
    return s_visibleRect.origin;
}

engine::Vec2 VisibleRect::rightBottom() {
    lazyInit();
    const engine::Rect& r = s_visibleRect;
    return {r.origin.x + r.size.width, r.origin.y};
}

/*
 * Gives the container its zero anchor and stores a gradient's two colours without touching the
 * solid one.
 */
#include "engine/ui/Layout.h"

namespace engine::ui {

Layout* Layout::create() { return createObject<Layout>(); }

Layout::Layout() { setAnchorPoint(Vec2::ZERO); }

Layout::~Layout() = default;

bool Layout::init() { return Widget::init(); }

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
    startColor_ = start;
    endColor_ = end;
}

}  // namespace engine::ui

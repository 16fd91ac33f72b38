/*
 * Joins a stored callback to a hit test on a node, so that a press can be checked with
 * containsWorldPoint() and then carried out with activate().
 */
#include "engine/ui/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine::ui {

MenuItem* MenuItem::create() { return createObject<MenuItem>(); }

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new (std::nothrow) MenuItem();
    if (item && item->initWithCallback(std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItem::MenuItem() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

MenuItem::~MenuItem() = default;

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(Callback callback) {
    callback_ = std::move(callback);
    return Node::init();
}

void MenuItem::activate() {
    if (!enabled_) return;
    // The callback may drop the last reference to this item or set another callback, so the item
    // is held and a copy is what runs.
    RefPtr<MenuItem> keep(this);
    Callback callback = callback_;
    if (callback) callback(this);
}

Rect MenuItem::rect() const { return getBoundingBox(); }

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    AffineTransform toWorld = getNodeToWorldTransform();
    // A zero determinant, as from a scale of 0, has no inverse; an item flattened like that covers
    // no area, so no point hits it.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) return false;
    Vec2 local = toWorld.inverted().apply(worldPoint);
    const Size& size = getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

}  // namespace engine::ui

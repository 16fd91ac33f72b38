/*
 * Turns touches from a listener into press state and callbacks, and decides which size the widget
 * shows. Each touch handler tests or records the position, updates the highlight and then raises
 * its event, holding a reference to the widget because callbacks may release it. The state setters
 * call onPressStateChanged only on a real change. Size changes meet in applyContentSize, which
 * picks the custom or the renderer's size, stores it in the node and then calls onSizeChanged.
 */
#include "engine/ui/Widget.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"

namespace engine::ui {

Widget* Widget::create() { return createObject<Widget>(); }

Widget::Widget() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Widget::~Widget() = default;

bool Widget::init() {
    if (!Node::init()) return false;
    // This calls the virtual onSizeChanged, so a subclass must create whatever its override uses
    // before it calls this init.
    applyContentSize();
    return true;
}

// ---------------------------------------------------------------- state

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The field is written directly instead of through setHighlighted, so the single notification
    // below covers both changes.
    if (!enabled) highlighted_ = false;
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

Widget::DisplayState Widget::getDisplayState() const {
    // Disabled wins over pressed. A widget that is enabled but not bright shows DISABLED yet still
    // takes touches, since acceptsTouchAt does not look at bright_.
    if (!enabled_ || !bright_) return DisplayState::DISABLED;
    return highlighted_ ? DisplayState::PRESSED : DisplayState::NORMAL;
}

void Widget::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerTouchListener();
    } else {
        unregisterTouchListener();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

void Widget::registerTouchListener() {
    // Dropping an earlier listener first keeps one touch from being delivered twice.
    unregisterTouchListener();
    // The listener is bound to this widget, so the dispatcher drops it before the widget goes.
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(swallowTouches_);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void Widget::unregisterTouchListener() {
    if (!touchListener_) return;
    // The dispatcher may have dropped the listener already; then only the reference held here is
    // left to release.
    if (touchListener_->isRegistered()) getEventDispatcher()->removeEventListener(touchListener_.get());
    touchListener_.reset();
}

void Widget::onEnter() {
    Node::onEnter();
    // A clean-up on the way out removed the listener; a widget that comes back still takes touches.
    if (touchEnabled_ && (!touchListener_ || !touchListener_->isRegistered())) registerTouchListener();
}

// ---------------------------------------------------------------- hit testing

bool Widget::hitTest(const Vec2& worldPoint) const {
    AffineTransform toWorld = getNodeToWorldTransform();
    // A zero determinant means the transform has no inverse, as when a scale is 0. Otherwise the
    // point is taken into the widget's own space: with the lower-left corner at world (50, 20), no
    // scaling and a size of 100 by 40, (120, 50) becomes (70, 30) and hits, while (160, 50)
    // becomes (110, 30) and misses.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) return false;
    Vec2 local = toWorld.inverted().apply(worldPoint);
    const Size& size = getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* widget = dynamic_cast<Widget*>(p);
        // Each clipping ancestor tests the point in its own space, so one that is rotated or
        // scaled still clips by its real outline. Ancestors that are not widgets are passed over.
        if (widget && widget->isClippingEnabled() && !widget->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

bool Widget::isAncestorsEnabled() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* widget = dynamic_cast<Widget*>(p);
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

bool Widget::acceptsTouchAt(const Vec2& worldPoint) const {
    // The visibility and enabled checks come first, so the transforms are worked out only for a
    // widget that could take the touch.
    return isVisible() && enabled_ && isAncestorsVisible() && isAncestorsEnabled() && hitTest(worldPoint) &&
           isClippingParentContainsPoint(worldPoint);
}

bool Widget::isInsideDraggedScrollView() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* widget = dynamic_cast<Widget*>(p);
        if (widget && widget->cancelsChildClicks()) return true;
    }
    return false;
}

// ---------------------------------------------------------------- touches

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touch) return false;
    Vec2 location = touch->getLocation();
    if (!acceptsTouchAt(location)) return false;
    RefPtr<Widget> keep(this);
    touchBeganPosition_ = location;
    touchMovePosition_ = location;
    // The highlight is set before the event, so a BEGAN callback already finds the widget pressed.
    setHighlighted(true);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!touch) return;
    RefPtr<Widget> keep(this);
    touchMovePosition_ = touch->getLocation();
    // The highlight follows the finger: it goes off when the touch leaves and comes back when it
    // returns. MOVED is raised either way, because the touch stays claimed.
    setHighlighted(acceptsTouchAt(touchMovePosition_));
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!touch) return;
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    // Decided before the highlight is cleared, so nothing that onPressStateChanged does can alter
    // the outcome. A widget disabled or hidden during the touch is no longer accepted here and
    // ends with CANCELED.
    bool inside = acceptsTouchAt(touchEndPosition_) && !isInsideDraggedScrollView();
    setHighlighted(false);
    if (inside) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    // Unlike the other handlers, a null touch is not ignored: the press must still be undone and
    // CANCELED raised. The end position then keeps its earlier value.
    if (touch) touchEndPosition_ = touch->getLocation();
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::pushDownEvent() {
    // The callback is copied before it is called, so it can replace or clear the listener without
    // destroying the function that is running. The other events do the same.
    TouchCallback callback = touchCallback_;
    if (callback) callback(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    TouchCallback callback = touchCallback_;
    if (callback) callback(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
    RefPtr<Widget> keep(this);
    TouchCallback touch = touchCallback_;
    if (touch) touch(this, TouchEventType::ENDED);
    // Read only after the ENDED callback has returned, so a click callback set there already
    // serves this tap.
    ClickCallback click = clickCallback_;
    if (click) click(this);
}

void Widget::cancelUpEvent() {
    TouchCallback callback = touchCallback_;
    if (callback) callback(this, TouchEventType::CANCELED);
}

// ---------------------------------------------------------------- size

void Widget::setContentSize(const Size& size) {
    // Stored even while the widget follows its content; the shown size then stays the renderer's,
    // and this one takes over when following is turned off.
    customSize_ = size;
    customSizeSet_ = true;
    applyContentSize();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // During the nine-slice lock a request to follow the content is only remembered;
    // lockCustomSizeForScale9(false) carries it out.
    if (scale9Lock_ && ignore) {
        ignoreBeforeScale9_ = true;
        return;
    }
    // A widget that followed its content and never had a size of its own keeps the size it shows.
    if (!ignore && !customSizeSet_) {
        // A widget showing 120 by 20 stays at that size. Had a size of 200 by 50 been set earlier,
        // it would change to that instead.
        customSize_ = getContentSize();
        customSizeSet_ = true;
    }
    ignoreSize_ = ignore;
    applyContentSize();
}

void Widget::lockCustomSizeForScale9(bool locked) {
    if (scale9Lock_ == locked) return;
    if (locked) {
        // Saved first, because the next call overwrites ignoreSize_.
        bool before = ignoreSize_;
        ignoreContentAdaptWithSize(false);
        ignoreBeforeScale9_ = before;
        scale9Lock_ = true;
    } else {
        // The lock must be lifted before the call; otherwise a restore to following would stop at
        // the lock check and the widget would keep its custom size.
        scale9Lock_ = false;
        ignoreContentAdaptWithSize(ignoreBeforeScale9_);
    }
}

void Widget::applyContentSize() {
    // The call names Node explicitly: the widget's own setContentSize would overwrite the custom
    // size and come back here without end. onSizeChanged follows, so that overrides read the new
    // size from getContentSize.
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : customSize_);
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer() {
    // With a custom size, a change in the content leaves the widget's size alone.
    if (ignoreSize_) applyContentSize();
}

Node* Widget::getVirtualRenderer() { return this; }

Size Widget::getVirtualRendererSize() const { return customSize_; }

}  // namespace engine::ui

/*
 * Moves an inner container inside a clipped view by jumps, timed scrolls, finger drags and flings.
 * All of these end in moveContainerTo, which clamps the position and raises the events for the
 * move and for any edge reached. Timed scrolls and flings advance in update, which is scheduled
 * only while one of them or a touch needs it. The same frame clock stamps the drag samples from
 * which the release speed is taken. The geometry, child and scroll methods rely on inner_, so init
 * has to succeed before they are used.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/Touch.h"

namespace engine::ui {

ScrollView* ScrollView::create() { return createObject<ScrollView>(); }

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    Layout* inner = Layout::create();
    if (!inner || !Layout::init()) return false;
    inner_ = inner;
    inner_->setAnchorPoint(Vec2::ZERO);
    // Goes through Layout::addChild because this class's own addChild forwards to inner_ and would
    // add the container to itself.
    Layout::addChild(inner_, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    // Gives the container its first size: a size change that came before inner_ was set skipped
    // it.
    onSizeChanged();
    return true;
}

// ---------------------------------------------------------------- container geometry

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// The lower bound is capped at 0 on each axis, which also keeps the std::clamp in clampPosition
// valid (low must not exceed high). A view 100 high with a container 300 high gives -200; a
// container no larger than the view gives 0, so it cannot move.
Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampPosition(const Vec2& position) const {
    Vec2 lo = minPosition();
    return {std::clamp(position.x, lo.x, 0.0f), std::clamp(position.y, lo.y, 0.0f)};
}

// Keeps the top edge in place by measuring it before the resize and placing the new height below
// it. With a view 100 high and a container 300 high at y -150, the top is at 150; growing to 400
// moves y to -250. The move is still clamped, and raises events if the position changes.
void ScrollView::setInnerContainerSize(const Size& size) {
    if (!inner_) return;
    const Size& view = getContentSize();
    Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    float top = inner_->getPositionY() + inner_->getContentSize().height;
    inner_->setContentSize(grown);
    moveContainerTo(Vec2(inner_->getPositionX(), top - grown.height));
}

// Passing the container its own size again enlarges it where the view has outgrown it and brings
// its position back within the new bounds.
void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerPosition(const Vec2& position) { moveContainerTo(position); }

// A target that clamps to the present position raises nothing and returns false, which is how
// onTouchMoved knows whether to raise SCROLLING. Edge events fire on arrival only, by comparing
// the old and new positions, so moving sideways along the top does not repeat SCROLL_TO_TOP. Where
// an axis has no range, both bounds are 0 and arriving there raises both of its edge events.
bool ScrollView::moveContainerTo(const Vec2& position) {
    Vec2 before = inner_->getPosition();
    Vec2 after = clampPosition(position);
    if (after == before) return false;
    inner_->setPosition(after);
    Vec2 lo = minPosition();
    raise(EventType::CONTAINER_MOVED);
    if (after.y == lo.y && before.y != lo.y) raise(EventType::SCROLL_TO_TOP);
    if (after.y == 0.0f && before.y != 0.0f) raise(EventType::SCROLL_TO_BOTTOM);
    if (after.x == 0.0f && before.x != 0.0f) raise(EventType::SCROLL_TO_LEFT);
    if (after.x == lo.x && before.x != lo.x) raise(EventType::SCROLL_TO_RIGHT);
    return true;
}

void ScrollView::raise(EventType type) {
    // The call runs on a copy, so a listener may replace the stored callback while it is running.
    ScrollCallback callback = scrollCallback_;
    if (callback) callback(this, type);
}

// ---------------------------------------------------------------- jumps

void ScrollView::jumpToTop() {
    // Runs before minPosition is read, because a subclass's deferred work may change the
    // container's size and with it the bounds. The other jumps and scrolls keep this order.
    prepareForScroll();
    stopAutoScroll();
    moveContainerTo(Vec2(inner_->getPositionX(), minPosition().y));
}

void ScrollView::jumpToBottom() {
    prepareForScroll();
    stopAutoScroll();
    moveContainerTo(Vec2(inner_->getPositionX(), 0.0f));
}

void ScrollView::jumpToLeft() {
    prepareForScroll();
    stopAutoScroll();
    moveContainerTo(Vec2(0.0f, inner_->getPositionY()));
}

void ScrollView::jumpToRight() {
    prepareForScroll();
    stopAutoScroll();
    moveContainerTo(Vec2(minPosition().x, inner_->getPositionY()));
}

void ScrollView::jumpToTopLeft() { jumpToPercentBothDirection(Vec2(0.0f, 0.0f)); }
void ScrollView::jumpToTopRight() { jumpToPercentBothDirection(Vec2(100.0f, 0.0f)); }
void ScrollView::jumpToBottomLeft() { jumpToPercentBothDirection(Vec2(0.0f, 100.0f)); }
void ScrollView::jumpToBottomRight() { jumpToPercentBothDirection(Vec2(100.0f, 100.0f)); }

namespace {

// Percentages outside 0 to 100 are clamped. With minX -200, 25 percent gives -50.
float percentToX(float percent, float minX) { return minX * std::clamp(percent, 0.0f, 100.0f) / 100.0f; }
// Inverted against percentToX, since vertical 0 percent is the top, which lies at minY. With minY
// -200, 25 percent gives -150.
float percentToY(float percent, float minY) { return minY * (1.0f - std::clamp(percent, 0.0f, 100.0f) / 100.0f); }

}  // namespace

void ScrollView::jumpToPercentVertical(float percent) {
    prepareForScroll();
    stopAutoScroll();
    moveContainerTo(Vec2(inner_->getPositionX(), percentToY(percent, minPosition().y)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    prepareForScroll();
    stopAutoScroll();
    moveContainerTo(Vec2(percentToX(percent, minPosition().x), inner_->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    prepareForScroll();
    stopAutoScroll();
    Vec2 lo = minPosition();
    moveContainerTo(Vec2(percentToX(percent.x, lo.x), percentToY(percent.y, lo.y)));
}

// The inverse of percentToY: y -150 with a bound of -200 gives 25. Without a scroll range the
// bound is 0, and the early result avoids dividing by it.
float ScrollView::getScrolledPercentVertical() const {
    float lo = minPosition().y;
    return lo == 0.0f ? 0.0f : (1.0f - inner_->getPositionY() / lo) * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minPosition().x;
    return lo == 0.0f ? 0.0f : inner_->getPositionX() / lo * 100.0f;
}

// ---------------------------------------------------------------- moves over time

void ScrollView::scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0.0f, time, attenuated); }
void ScrollView::scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100.0f, time, attenuated); }
void ScrollView::scrollToLeft(float time, bool attenuated) { scrollToPercentHorizontal(0.0f, time, attenuated); }
void ScrollView::scrollToRight(float time, bool attenuated) { scrollToPercentHorizontal(100.0f, time, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    prepareForScroll();
    startAutoScroll(Vec2(inner_->getPositionX(), percentToY(percent, minPosition().y)), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    prepareForScroll();
    startAutoScroll(Vec2(percentToX(percent, minPosition().x), inner_->getPositionY()), time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    prepareForScroll();
    Vec2 lo = minPosition();
    startAutoScroll(Vec2(percentToX(percent.x, lo.x), percentToY(percent.y, lo.y)), time, attenuated);
}

// Replaces any running scroll or fling, which ends without AUTOSCROLL_ENDED. A time that is zero,
// negative or not a number moves at once and still raises that event, even if the container was
// already there. The target is clamped up front so that the whole time is spent on distance the
// container can cover.
void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    stopAutoScroll();
    Vec2 clamped = clampPosition(target);
    if (!(time > 0.0f)) {
        moveContainerTo(clamped);
        raise(EventType::AUTOSCROLL_ENDED);
        return;
    }
    autoScrolling_ = true;
    autoAttenuated_ = attenuated;
    autoElapsed_ = 0.0f;
    autoTime_ = time;
    autoStart_ = inner_->getPosition();
    autoTarget_ = clamped;
    refreshSchedule();
}

void ScrollView::stopAutoScroll() {
    if (!autoScrolling_ && !flinging_) return;
    autoScrolling_ = false;
    flinging_ = false;
    refreshSchedule();
}

void ScrollView::refreshSchedule() {
    // A touch counts too, because clock_ advances only in update and the drag samples need its
    // time.
    const bool needed = autoScrolling_ || flinging_ || tracking_;
    // updateScheduled_ remembers the last request, so schedule and unschedule calls stay paired
    // however often this runs.
    if (needed == updateScheduled_) return;
    updateScheduled_ = needed;
    if (needed) {
        scheduleUpdate();
    } else {
        unscheduleUpdate();
    }
}

void ScrollView::update(float dt) {
    clock_ += dt;
    if (flinging_) {
        stepFling(dt);
        return;
    }
    if (!autoScrolling_) return;
    autoElapsed_ += dt;
    float t = std::min(1.0f, autoElapsed_ / autoTime_);
    // Cubic ease-out: halfway through the time, 1 - 0.5 * 0.5 * 0.5 puts the container at 87.5
    // percent of the way.
    if (autoAttenuated_) t = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    bool done = autoElapsed_ >= autoTime_;
    // The last step uses the target itself, so rounding in the interpolation cannot leave the
    // container just short of an edge.
    moveContainerTo(done ? autoTarget_ : autoStart_ + (autoTarget_ - autoStart_) * t);
    if (done) {
        // Stopped before the event is raised, so a scroll started by the listener is not cancelled
        // here.
        stopAutoScroll();
        raise(EventType::AUTOSCROLL_ENDED);
    }
}

// ---------------------------------------------------------------- children

void ScrollView::addChild(Node* child, int localZOrder) { inner_->addChild(child, localZOrder); }

void ScrollView::removeChild(Node* child, bool cleanup) { inner_->removeChild(child, cleanup); }

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { inner_->removeAllChildrenWithCleanup(cleanup); }

Node* ScrollView::getChildByName(const std::string& name) const { return inner_->getChildByName(name); }

Node* ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }

const std::vector<Node*>& ScrollView::getChildren() const { return inner_->getChildren(); }

size_t ScrollView::getChildrenCount() const { return inner_->getChildrenCount(); }

void ScrollView::setScrollBarPositionFromCorner(const Vec2& offset) {
    barCornerVertical_ = offset;
    barCornerHorizontal_ = offset;
}

// ---------------------------------------------------------------- touches

Vec2 ScrollView::filterByDirection(const Vec2& delta) const {
    switch (direction_) {
        case Direction::VERTICAL: return {0.0f, delta.y};
        case Direction::HORIZONTAL: return {delta.x, 0.0f};
        case Direction::BOTH: return delta;
        case Direction::NONE: break;
    }
    return Vec2::ZERO;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (tracking_) return false;  // one finger scrolls at a time
    if (!Layout::onTouchBegan(touch, event)) return false;
    prepareForScroll();
    stopAutoScroll();
    tracking_ = touch;
    // Kept in the view's own space, so a scaled or rotated view still follows the finger.
    lastTouch_ = convertToNodeSpace(touch->getLocation());
    dragOffset_ = Vec2::ZERO;
    dragDistance_ = 0.0f;
    dragged_ = false;
    samples_.clear();
    // A starting sample with zero offset gives startFling a base for short drags.
    samples_.push_back({clock_, dragOffset_});
    refreshSchedule();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    if (touch != tracking_) return;
    // Holds a reference to the end of the method, since a listener may release the view while
    // members are still in use.
    RefPtr<ScrollView> keep(this);
    Layout::onTouchMoved(touch, event);
    Vec2 point = convertToNodeSpace(touch->getLocation());
    Vec2 delta = filterByDirection(point - lastTouch_);
    lastTouch_ = point;
    dragOffset_ += delta;
    // Adds up path length rather than displacement: 12 units up and 12 back make 24, which passes
    // the click limit although the offset is 0 again.
    dragDistance_ += delta.length();
    // Only the last window matters for the release speed; one sample older than it is its base.
    while (samples_.size() > 1 && samples_[1].time <= clock_ - kFlingWindow) samples_.erase(samples_.begin());
    samples_.push_back({clock_, dragOffset_});
    if (!dragged_ && dragDistance_ > kClickCancelDistance) {
        dragged_ = true;
        raise(EventType::SCROLLING_BEGAN);
    }
    // The step is added to the container's actual position, so after pushing against an end it
    // follows as soon as the finger turns back. Movement below the click limit scrolls as well.
    if (moveContainerTo(inner_->getPosition() + delta)) raise(EventType::SCROLLING);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    if (touch != tracking_) return;
    RefPtr<ScrollView> keep(this);
    Layout::onTouchEnded(touch, event);
    finishTouch();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    if (touch != tracking_) return;
    RefPtr<ScrollView> keep(this);
    Layout::onTouchCancelled(touch, event);
    finishTouch();
}

// Drops the touch without SCROLLING_ENDED, a fling or onDragEnded. Clearing tracking_ also lets
// onTouchBegan accept a new finger later.
void ScrollView::onExit() {
    // Touches in flight are not delivered any more.
    tracking_ = nullptr;
    dragged_ = false;
    Layout::onExit();
}

// Shared by ended and cancelled touches, so either can start a fling. The touch state is cleared
// before the event, so a listener already sees isDragging() as false. onDragEnded runs for plain
// taps too.
void ScrollView::finishTouch() {
    tracking_ = nullptr;
    bool wasDrag = dragged_;
    dragged_ = false;
    if (wasDrag) raise(EventType::SCROLLING_ENDED);
    if (wasDrag && inertiaEnabled_) startFling();
    refreshSchedule();
    onDragEnded();
}

void ScrollView::startFling() {
    if (samples_.empty()) return;
    // The base is the last sample at or before the window's start, else the touch's first one.
    const float from = clock_ - kFlingWindow;
    const DragSample* base = &samples_.front();
    for (const DragSample& sample : samples_) {
        if (sample.time > from) break;
        base = &sample;
    }
    const DragSample& last = samples_.back();
    const float span = last.time - base->time;
    // A finger held still through the window, or moves all in one frame, give no speed.
    if (last.time <= from || !(span > 0.0f)) return;
    // For example, 60 units in 0.1 seconds is a speed of 600, above the threshold.
    const Vec2 velocity = (last.offset - base->offset) * (1.0f / span);
    const float speed = velocity.length();
    if (!(speed > kFlingThreshold)) return;
    flinging_ = true;
    flingSpeed_ = speed;
    flingDirection_ = velocity * (1.0f / speed);
    refreshSchedule();
}

void ScrollView::stepFling(float dt) {
    const float next = std::max(0.0f, flingSpeed_ - kFlingDeceleration * dt);
    // The distance of a constant deceleration over the step, ending early where the speed is spent.
    const float moving = flingSpeed_ > 0.0f ? std::min(dt, flingSpeed_ / kFlingDeceleration) : 0.0f;
    const float distance = (flingSpeed_ + next) * 0.5f * moving;
    flingSpeed_ = next;
    const Vec2 wanted = inner_->getPosition() + flingDirection_ * distance;
    moveContainerTo(wanted);
    // Being clamped on either axis ends the whole fling, including a diagonal one that could still
    // glide along the other axis.
    const bool atEnd = clampPosition(wanted) != wanted;
    if (next > 0.0f && !atEnd) return;
    flinging_ = false;
    refreshSchedule();
    raise(EventType::AUTOSCROLL_ENDED);
}

}  // namespace engine::ui

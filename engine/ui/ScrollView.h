#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color3B.h"
#include "engine/ui/Layout.h"

namespace engine {
class Touch;
}

namespace engine::ui {

// A clipping view onto an inner container that is at least as big as the view and moves inside it.
//
// Children added to the scroll view go into the inner container, and the child lookups
// (getChildren, getChildByName, getChildByTag) answer for the inner container's children.
// The container's position is its lower-left corner in the view: x runs from
// view width - inner width (right end shown) to 0 (left end), y from view height - inner height
// (top shown) to 0 (bottom shown). It never leaves those bounds (there is no bounce; that switch is
// only recorded). A new container starts with its top-left corner at the view's top left, and
// resizing the container keeps its top edge where it was.
//
// Touch-enabled and swallowing. A drag moves the container by the finger's movement in the view's
// own space, along the scroll direction. Once the finger has moved more than kClickCancelDistance
// along it, the touch counts as a drag and widgets inside end it cancelled instead of clicked.
// Animated scrolls run on the frame clock (update); a new touch stops them.
//
// Inertia (when enabled): the release speed is the finger's movement over the last kFlingWindow
// seconds of the frame clock divided by the time it took; above kFlingThreshold the container
// glides on, slowing by kFlingDeceleration, and stops where the speed reaches zero or at an end
// (no bounce). A fling ends with AUTOSCROLL_ENDED, as an animated scroll does; a drag released
// slower, or moved all within one frame, stops where it is without that event.
//
// Events: SCROLLING for each drag step that moves the container; CONTAINER_MOVED for every move
// (drags, flings, animated scrolls and jumps); AUTOSCROLL_ENDED when a fling or an animated scroll
// has finished.
//
// Percentages: vertical 0 is the top, 100 the bottom; horizontal 0 is the left, 100 the right.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    using ScrollCallback = std::function<void(Ref*, EventType)>;
    static constexpr float kClickCancelDistance = 20.0f;
    static constexpr float kFlingWindow = 0.1f;           // seconds
    static constexpr float kFlingThreshold = 300.0f;      // design units per second
    static constexpr float kFlingDeceleration = 4000.0f;  // design units per second squared

    static ScrollView* create();
    ScrollView();
    ~ScrollView() override;
    bool init() override;

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer() const { return inner_; }
    // Grown to the view's size where smaller.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Kept within the bounds.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    // --- immediate moves
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);

    // --- moves over time; attenuated ones slow down towards the end
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    // Animated scrolls and flings.
    bool isAutoScrolling() const { return autoScrolling_ || flinging_; }
    void stopAutoScroll();
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    // Whether the current touch has become a drag.
    bool isDragging() const { return dragged_; }

    void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaEnabled_; }

    // --- recorded switches
    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    void setScrollBarWidth(float width) { scrollBarWidth_ = width; }
    float getScrollBarWidth() const { return scrollBarWidth_; }
    void setScrollBarColor(const Color3B& color) { scrollBarColor_ = color; }
    const Color3B& getScrollBarColor() const { return scrollBarColor_; }
    void setScrollBarOpacity(uint8_t opacity) { scrollBarOpacity_ = opacity; }
    uint8_t getScrollBarOpacity() const { return scrollBarOpacity_; }
    void setScrollBarAutoHideEnabled(bool enabled) { scrollBarAutoHide_ = enabled; }
    bool isScrollBarAutoHideEnabled() const { return scrollBarAutoHide_; }
    void setScrollBarPositionFromCorner(const Vec2& offset);
    void setScrollBarPositionFromCornerForVertical(const Vec2& offset) { barCornerVertical_ = offset; }
    const Vec2& getScrollBarPositionFromCornerForVertical() const { return barCornerVertical_; }
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& offset) { barCornerHorizontal_ = offset; }
    const Vec2& getScrollBarPositionFromCornerForHorizontal() const { return barCornerHorizontal_; }

    void addEventListener(ScrollCallback callback) { scrollCallback_ = std::move(callback); }

    // --- children live in the inner container
    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getChildByName(const std::string& name) const override;
    Node* getChildByTag(int tag) const override;
    const std::vector<Node*>& getChildren() const override;
    size_t getChildrenCount() const override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    bool cancelsChildClicks() const override { return dragged_; }
    void update(float dt) override;
    void onExit() override;

protected:
    void onSizeChanged() override;
    // Bounds of the container's position.
    Vec2 minPosition() const;
    Vec2 clampPosition(const Vec2& position) const;
    // Moves the container; raises the events. Returns whether it moved.
    bool moveContainerTo(const Vec2& position);
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    void raise(EventType type);
    // Subclasses with deferred work (list layout) finish it before the container is moved.
    virtual void prepareForScroll() {}
    // A touch drag ended or was cancelled.
    virtual void onDragEnded() {}
    // Finger movement along the scroll axes since the touch began, in the view's space.
    const Vec2& getDragOffset() const { return dragOffset_; }
    Vec2 filterByDirection(const Vec2& delta) const;

private:
    struct DragSample {
        float time;
        Vec2 offset;
    };
    void finishTouch();
    void startFling();
    void stepFling(float dt);
    // Keeps update scheduled while a touch, an animated scroll or a fling needs the frame clock.
    void refreshSchedule();

    Layout* inner_ = nullptr;  // a child, owned by the tree
    Direction direction_ = Direction::VERTICAL;
    ScrollCallback scrollCallback_;

    const Touch* tracking_ = nullptr;  // compared, never read through
    Vec2 lastTouch_;
    Vec2 dragOffset_;
    float dragDistance_ = 0.0f;
    bool dragged_ = false;
    float clock_ = 0.0f;  // frame time seen while scheduled
    bool updateScheduled_ = false;
    std::vector<DragSample> samples_;

    bool flinging_ = false;
    Vec2 flingDirection_;
    float flingSpeed_ = 0.0f;

    bool autoScrolling_ = false;
    bool autoAttenuated_ = false;
    float autoElapsed_ = 0.0f;
    float autoTime_ = 0.0f;
    Vec2 autoStart_;
    Vec2 autoTarget_;

    bool bounceEnabled_ = false;
    bool inertiaEnabled_ = true;
    bool scrollBarEnabled_ = true;
    float scrollBarWidth_ = 4.0f;
    Color3B scrollBarColor_ = Color3B(52, 65, 87);
    uint8_t scrollBarOpacity_ = 100;
    bool scrollBarAutoHide_ = true;
    Vec2 barCornerVertical_ = Vec2(20.0f, 20.0f);
    Vec2 barCornerHorizontal_ = Vec2(20.0f, 20.0f);
};

}  // namespace engine::ui

#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace engine::ui {

// Base of the UI widgets: a node that can claim touches inside its content rectangle.
//
// Touch: a touch-enabled widget has a one-by-one listener bound to it at scene-graph priority, so
// widgets take their place in the usual draw order (the one drawn on top first). A touch begins on
// the widget when the widget and all its ancestors are visible, it and its widget ancestors are
// enabled, the point lies in its content rectangle mapped to world space through every parent
// (edges included; a widget scaled to nothing is never hit), and inside every clipping ancestor.
// The widget then claims the touch, swallowing it when swallowTouches is set (the default). The
// touch ends inside when the same holds where it is lifted: that raises ENDED and then the click
// callback; anywhere else it raises CANCELED, as does a cancelled touch. A widget inside a scroll
// view that was dragged during the touch ends with CANCELED too, so scrolling a list over a button
// does not press it. Interactive widgets turn touch on in their init; plain widgets, texts, images
// and layouts have it off.
//
// Size: a widget has a custom size (what setContentSize sets). Widgets that show content (texts,
// pictures) can instead follow their content's size: ignoreContentAdaptWithSize(true). The content
// size is then the renderer's size and the custom size is only kept.
//
// Anchor in the middle (layouts and the views built on them: at the lower-left corner).
//
// Look: enabled, bright and highlighted (pressed) combine into one shown state that picture widgets
// use to pick their picture: disabled when not enabled or not bright, pressed while highlighted,
// otherwise normal.
class Widget : public Node {
public:
    // The values match the ordinal numbers the app's callbacks compare with.
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL, PLIST };
    enum class DisplayState { NORMAL, PRESSED, DISABLED };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // --- state
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    DisplayState getDisplayState() const;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }

    // --- hit testing, all in world space
    // Inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Inside every clipping ancestor.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;
    // Whether a touch at this point would begin here (everything above, and visible and enabled).
    bool acceptsTouchAt(const Vec2& worldPoint) const;
    // Clipping containers (layouts) answer true; touches outside them miss their descendants.
    virtual bool isClippingEnabled() const { return false; }

    // --- callbacks (a later one replaces the earlier)
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }
    // World positions of the current or last touch.
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // Names a layout file gives the widget's handlers ("Click", "Touch"); the loader binds them.
    void setCallbackName(const std::string& name) { callbackName_ = name; }
    const std::string& getCallbackName() const { return callbackName_; }
    void setCallbackType(const std::string& type) { callbackType_ = type; }
    const std::string& getCallbackType() const { return callbackType_; }

    // --- size
    void setContentSize(const Size& size) override;
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    const Size& getCustomSize() const { return customSize_; }
    // The node that shows the widget's content (the widget itself for plain widgets).
    virtual Node* getVirtualRenderer();
    // The natural size of the content.
    virtual Size getVirtualRendererSize() const;

    // --- touch handlers the listener routes to; overrides call these to keep the widget rules
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void onEnter() override;

    // A scroll view that was dragged during the current touch answers true.
    virtual bool cancelsChildClicks() const { return false; }

protected:
    // The shown state may have changed.
    virtual void onPressStateChanged() {}
    // The content size was set.
    virtual void onSizeChanged() {}
    // The content changed its natural size: picks it up when following the content.
    void updateContentSizeFromRenderer();
    // Nine-slice widgets take their custom size while nine-slice is on; turning it off restores
    // whether they followed their content before.
    void lockCustomSizeForScale9(bool locked);
    // ENDED, then the click callback. Subclasses that react to a click add to it.
    virtual void releaseUpEvent();
    void cancelUpEvent();
    void pushDownEvent();
    void moveEvent();
    bool isInsideDraggedScrollView() const;

private:
    void registerTouchListener();
    void unregisterTouchListener();
    void applyContentSize();

    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool ignoreSize_ = false;
    bool customSizeSet_ = false;
    bool scale9Lock_ = false;
    bool ignoreBeforeScale9_ = false;
    Size customSize_;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    std::string callbackName_;
    std::string callbackType_;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
};

}  // namespace engine::ui

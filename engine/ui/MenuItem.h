#pragma once

#include <functional>

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

namespace engine::ui {

// Something a Menu can press: a node with a callback, enabled and selected (pressed) states.
// Anchor in the middle.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);
    MenuItem();
    ~MenuItem() override;
    bool init() override;
    bool initWithCallback(Callback callback);

    // Runs the callback when enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // The item's rectangle in its parent's space.
    Rect rect() const;
    // Whether the world point lies on the item (edges included).
    bool containsWorldPoint(const Vec2& worldPoint) const;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine::ui

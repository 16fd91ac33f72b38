#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace engine::ui {

class MenuItem;

// A layer holding menu items, with a swallowing one-by-one touch listener at scene-graph priority.
// A touch that begins on a visible, enabled item (the one drawn on top when they overlap) selects
// it; moving selects the item under the finger instead; lifting activates the selected item. A
// menu that is disabled or hidden (or under a hidden ancestor) claims nothing. It starts at the
// window's centre, as its items are placed around its origin.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    Menu();
    ~Menu() override;
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

private:
    void registerListener();
    MenuItem* itemAt(const Vec2& worldPoint) const;
    std::vector<MenuItem*> items() const;

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> selectedItem_;
    const Touch* tracking_ = nullptr;  // compared, never read through
    bool enabled_ = true;
};

}  // namespace engine::ui

#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

// A scroll view whose widgets are items laid out in a row or a column.
//
// Vertical: items stacked from the top down, in item order, itemsMargin apart; the inner container
// is as high as the items and their margins together (at least the view's height) and as wide as
// the view. Each item is placed by its scaled content size and anchor; across the list it sits by
// the gravity (LEFT, RIGHT, anything else centred). Horizontal: from the left to the right, TOP,
// BOTTOM or centred. A layout keeps the container's top edge where it was (the top stays shown).
//
// Adding or removing items asks for a layout, done at the next frame, or before any jump or scroll,
// or at once by forceDoLayout(). A widget added as a child becomes an item; other nodes are plain
// children of the container.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    ListView();
    ~ListView() override;
    bool init() override;

    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, int index);
    void removeLastItem();
    // Out-of-range indexes do nothing.
    void removeItem(int index);
    // The next layout puts the list at its start (top, or left end).
    void removeAllItems();
    Widget* getItem(int index) const;
    std::vector<Widget*> getItems() const;
    // -1 when it is not an item.
    int getIndex(const Widget* item) const;
    size_t getItemCount() const;

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setDirection(Direction direction) override;

    // Lays out when a layout was asked for.
    void doLayout();
    void forceDoLayout();
    void requestDoLayout();
    bool isLayoutPending() const { return layoutDirty_; }

    // Puts the item's point at itemAnchor (fractions of its size) on the view's point at
    // positionRatio (fractions of the view's size), as far as the bounds allow.
    void jumpToItem(int index, const Vec2& positionRatio, const Vec2& itemAnchor);
    void scrollToItem(int index, const Vec2& positionRatio, const Vec2& itemAnchor);
    void scrollToItem(int index, const Vec2& positionRatio, const Vec2& itemAnchor, float time);
    void setScrollDuration(float time) { scrollDuration_ = time; }
    float getScrollDuration() const { return scrollDuration_; }

    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    void onSizeChanged() override;
    void prepareForScroll() override { doLayout(); }
    // Positions of the items; subclasses may size them first.
    virtual void layoutItems();

private:
    // Drops items that left the container some other way.
    void syncItems() const;
    static constexpr size_t kAppend = static_cast<size_t>(-1);
    void insertItem(Widget* item, size_t index);
    Vec2 containerPositionForItem(int index, const Vec2& positionRatio, const Vec2& itemAnchor);

    mutable std::vector<RefPtr<Widget>> items_;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    float itemsMargin_ = 0.0f;
    float scrollDuration_ = 1.0f;
    bool layoutDirty_ = false;
    bool toStartOnLayout_ = false;
};

}  // namespace engine::ui

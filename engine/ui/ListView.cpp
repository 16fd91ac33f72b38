/*
 * Keeps an ordered list of widgets beside the scroll view's child tree and places them in a row or
 * column. Changes to the list, gravity, margin, direction or size only mark the layout dirty and
 * schedule one pass; doLayout() runs it early when positions are needed. The tree has the last
 * word on membership: syncItems() drops entries whose parent is no longer the inner container, so
 * the index-based methods call it before they use an index. Jumps and scrolls turn an item's place
 * into a container position, which is clamped to the bounds.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine::ui {

namespace {

const char* const kLayoutKey = "ListView.layout";

Size scaledSize(const Node* node) {
    const Size& size = node->getContentSize();
    return {size.width * std::fabs(node->getScaleX()), size.height * std::fabs(node->getScaleY())};
}

}  // namespace

ListView* ListView::create() { return createObject<ListView>(); }

ListView::ListView() = default;

ListView::~ListView() = default;

bool ListView::init() { return ScrollView::init(); }

// ---------------------------------------------------------------- items

void ListView::syncItems() const {
    const Node* inner = getInnerContainer();
    // The list holds a reference to each entry, so one that left the container can still be asked
    // for its parent.
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [inner](const RefPtr<Widget>& item) { return item->getParent() != inner; }),
                 items_.end());
}

void ListView::insertItem(Widget* item, size_t index) {
    if (!item) {
        log("ListView: null item");
        return;
    }
    // Appending needs no sync: the end of the list is the end whatever stale entries it holds,
    // and a sync per append would make building a long list quadratic.
    if (index != kAppend) syncItems();
    // Named with its class on purpose: the override in this class leads back here and would never
    // end.
    ScrollView::addChild(item, item->getLocalZOrder());
    if (item->getParent() != getInnerContainer()) return;  // it had a parent already; logged
    // kAppend is the largest size_t, so this turns it, like an index past the end, into the
    // current size.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Widget>(item));
    requestDoLayout();
}

void ListView::pushBackCustomItem(Widget* item) { insertItem(item, kAppend); }

void ListView::insertCustomItem(Widget* item, int index) { insertItem(item, index < 0 ? 0 : static_cast<size_t>(index)); }

void ListView::removeLastItem() {
    syncItems();
    if (!items_.empty()) removeItem(static_cast<int>(items_.size()) - 1);
}

void ListView::removeItem(int index) {
    syncItems();
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
    removeChild(items_[static_cast<size_t>(index)].get(), true);
}

void ListView::removeAllItems() {
    removeAllChildren();
    // Stays set until the next layout, so items added before then are shown from the start too.
    toStartOnLayout_ = true;
}

Widget* ListView::getItem(int index) const {
    syncItems();
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

std::vector<Widget*> ListView::getItems() const {
    syncItems();
    std::vector<Widget*> items;
    items.reserve(items_.size());
    for (const auto& item : items_) items.push_back(item.get());
    return items;
}

int ListView::getIndex(const Widget* item) const {
    syncItems();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) return static_cast<int>(i);
    }
    return -1;
}

size_t ListView::getItemCount() const {
    syncItems();
    return items_.size();
}

void ListView::addChild(Node* child, int localZOrder) {
    auto* widget = dynamic_cast<Widget*>(child);
    if (!widget) {
        ScrollView::addChild(child, localZOrder);
        return;
    }
    // Checked before the z-order is set, so a widget that is refused keeps its old one.
    if (widget->getParent()) {
        log("ListView: \"%s\" already has a parent", widget->getName().c_str());
        return;
    }
    widget->setLocalZOrder(localZOrder);
    insertItem(widget, kAppend);
}

void ListView::removeChild(Node* child, bool cleanup) {
    // Erasing the entry gives up the list's reference; this one keeps the child valid until the
    // base class is done with it.
    RefPtr<Node> keep(child);
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [child](const RefPtr<Widget>& item) { return item.get() == child; }),
                 items_.end());
    ScrollView::removeChild(child, cleanup);
    requestDoLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Widget>> items;
    // Empties the list before the base class removes anything, while the local copy keeps the
    // items alive until the method returns.
    items.swap(items_);
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    requestDoLayout();
}

// ---------------------------------------------------------------- layout

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    requestDoLayout();
}

void ListView::setDirection(Direction direction) {
    // A list runs one way only.
    ScrollView::setDirection(direction == Direction::HORIZONTAL ? Direction::HORIZONTAL : Direction::VERTICAL);
    requestDoLayout();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    if (getInnerContainer()) requestDoLayout();
}

void ListView::requestDoLayout() {
    // Many requests share one callback: ten items added in a row leave one layout to do.
    layoutDirty_ = true;
    if (!isScheduled(kLayoutKey)) scheduleOnce([this](float) { doLayout(); }, 0.0f, kLayoutKey);
}

void ListView::doLayout() {
    if (layoutDirty_) forceDoLayout();
}

void ListView::forceDoLayout() {
    // The flag and the callback are cleared before the work, so a request made during the layout
    // is kept and gets its own pass.
    layoutDirty_ = false;
    if (isScheduled(kLayoutKey)) unschedule(kLayoutKey);
    syncItems();
    layoutItems();
    if (toStartOnLayout_) {
        toStartOnLayout_ = false;
        const bool vertical = getDirection() != Direction::HORIZONTAL;
        const Vec2& at = getInnerContainerPosition();
        // The start of a column is the container's lowest position, where its top edge meets the
        // view's; a row starts at x = 0.
        moveContainerTo(vertical ? Vec2(at.x, minPosition().y) : Vec2(0.0f, at.y));
    }
}

void ListView::layoutItems() {
    const Size& view = getContentSize();
    const bool vertical = getDirection() != Direction::HORIZONTAL;
    // Margins lie only between items, so three items have two. The empty case is apart because
    // size() - 1 would wrap round to a huge number.
    const float margins = items_.empty() ? 0.0f : itemsMargin_ * static_cast<float>(items_.size() - 1);
    float total = margins;
    for (const auto& item : items_) {
        Size s = scaledSize(item.get());
        total += vertical ? s.height : s.width;
    }
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read back because the container may be larger than asked for; a short column must start at
    // its real top.
    const Size& inner = getInnerContainerSize();

    float cursor = vertical ? inner.height : 0.0f;  // top edge, or left edge, of the next item
    for (const auto& item : items_) {
        Size s = scaledSize(item.get());
        Vec2 anchor = item->getAnchorPoint();
        float x = 0.0f;
        float y = 0.0f;
        if (vertical) {
            // Heights 30 and 20 with a margin of 10 in a container 100 high: the first item's
            // lower edge is at 70, the cursor moves to 60, and the second's lower edge is at 40.
            y = cursor - s.height;
            cursor = y - itemsMargin_;
            switch (gravity_) {
                case Gravity::LEFT: x = 0.0f; break;
                case Gravity::RIGHT: x = inner.width - s.width; break;
                default: x = (inner.width - s.width) * 0.5f; break;
            }
        } else {
            x = cursor;
            cursor = x + s.width + itemsMargin_;
            switch (gravity_) {
                case Gravity::BOTTOM: y = 0.0f; break;
                case Gravity::TOP: y = inner.height - s.height; break;
                default: y = (inner.height - s.height) * 0.5f; break;
            }
        }
        // x and y are the item's lower-left corner, while a position is where its anchor goes:
        // lower edge 70, height 30 and anchor 0.5 give 85.
        item->setPosition(x + anchor.x * s.width, y + anchor.y * s.height);
    }
}

// ---------------------------------------------------------------- item scrolling

Vec2 ListView::containerPositionForItem(int index, const Vec2& positionRatio, const Vec2& itemAnchor) {
    // Item positions are stale while a layout is pending, so it is done first.
    doLayout();
    Widget* item = getItem(index);
    // With no such item the answer is the present position, so a jump stays where it is.
    if (!item) return getInnerContainerPosition();
    Size s = scaledSize(item);
    Vec2 anchor = item->getAnchorPoint();
    Vec2 corner = item->getPosition() - Vec2(anchor.x * s.width, anchor.y * s.height);
    Vec2 itemPoint = corner + Vec2(itemAnchor.x * s.width, itemAnchor.y * s.height);
    const Size& view = getContentSize();
    Vec2 viewPoint(positionRatio.x * view.width, positionRatio.y * view.height);
    // A point in the view is the container's position plus the point inside it. To bring y = 200
    // to the middle of a view 100 high, the container goes to 50 - 200 = -150, before clamping.
    return clampPosition(viewPoint - itemPoint);
}

void ListView::jumpToItem(int index, const Vec2& positionRatio, const Vec2& itemAnchor) {
    Vec2 target = containerPositionForItem(index, positionRatio, itemAnchor);
    // A scroll still running would otherwise carry the container away from the target.
    stopAutoScroll();
    moveContainerTo(target);
}

void ListView::scrollToItem(int index, const Vec2& positionRatio, const Vec2& itemAnchor) {
    scrollToItem(index, positionRatio, itemAnchor, scrollDuration_);
}

void ListView::scrollToItem(int index, const Vec2& positionRatio, const Vec2& itemAnchor, float time) {
    startAutoScroll(containerPositionForItem(index, positionRatio, itemAnchor), time, true);
}

}  // namespace engine::ui

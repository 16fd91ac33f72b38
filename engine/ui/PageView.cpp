/*
 * Turns a list into pages by giving each item the view's size and resting the container only at
 * page positions. currentPage_ is the page aimed at and shownPage_ the last one settled on; while
 * a scroll runs they may differ. A drag's end leads to scrollToPage(), update() notices when the
 * scroll is over, and settle() then compares the two and raises the event.
 */
#include "engine/ui/PageView.h"

#include <algorithm>

namespace engine::ui {

PageView* PageView::create() { return createObject<PageView>(); }

PageView::PageView() = default;

PageView::~PageView() = default;

bool PageView::init() {
    if (!ListView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    // Movement after a release must come from scrollToPage() alone, or the view could stop between
    // two pages.
    setInertiaScrollEnabled(false);
    return true;
}

void PageView::removePage(Widget* page) {
    int index = getIndex(page);
    if (index >= 0) removeItem(index);
}

void PageView::layoutItems() {
    const Size& view = getContentSize();
    // Pages take the view's size before the list places them, since their places depend on it.
    for (Widget* page : getItems()) page->setContentSize(view);
    ListView::layoutItems();
    currentPage_ = clampPage(currentPage_);
    shownPage_ = clampPage(shownPage_);
    // A running scroll is left to finish; otherwise the container is put back on its page, as a
    // new view size moves the page positions.
    if (!isAutoScrolling()) moveContainerTo(positionForPage(currentPage_));
}

int PageView::clampPage(int index) const {
    int count = static_cast<int>(getItemCount());
    return count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

Vec2 PageView::positionForPage(int index) const {
    const Size& view = getContentSize();
    const Size& inner = getInnerContainerSize();
    if (getDirection() == Direction::HORIZONTAL) return {-static_cast<float>(index) * view.width, 0.0f};
    // For a view 100 high and three pages, 300 in all, page 0 is at -200, which shows the top of
    // the container, and page 2 is at 0. Horizontally, page 2 of a 320 wide view is at -640.
    return {0.0f, view.height - inner.height + static_cast<float>(index) * view.height};
}

void PageView::setCurrentPageIndex(int index) {
    doLayout();
    // Setting both indexes and clearing settling_ keeps update() from raising TURNING for a scroll
    // cut short here.
    currentPage_ = shownPage_ = clampPage(index);
    stopAutoScroll();
    settling_ = false;
    moveContainerTo(positionForPage(currentPage_));
}

void PageView::scrollToPage(int index, float time) {
    doLayout();
    currentPage_ = clampPage(index);
    settling_ = true;
    startAutoScroll(positionForPage(currentPage_), time, false);
    // If no scroll is running after the start, the turn is finished now instead of in the next
    // update().
    if (!isAutoScrolling()) settle();
}

void PageView::update(float dt) {
    ListView::update(dt);
    if (settling_ && !isAutoScrolling()) settle();
}

void PageView::settle() {
    settling_ = false;
    if (currentPage_ == shownPage_) return;
    // Stored before the callback, which may itself ask for another page.
    shownPage_ = currentPage_;
    PageViewCallback callback = pageCallback_;
    if (callback) callback(this, EventType::TURNING);
}

void PageView::onDragEnded() {
    const Size& view = getContentSize();
    bool horizontal = getDirection() == Direction::HORIZONTAL;
    float moved = horizontal ? getDragOffset().x : getDragOffset().y;
    float page = horizontal ? view.width : view.height;
    // Pages run left to right, or top to bottom: dragging left, or up, brings the next one.
    int step = 0;
    // A 320 wide view has a threshold of 48: a drag of -60 turns to the next page, one of -40
    // scrolls back to the same page. Steps past either end are clamped by scrollToPage().
    if (horizontal ? moved < -page * kTurnFraction : moved > page * kTurnFraction) step = 1;
    if (horizontal ? moved > page * kTurnFraction : moved < -page * kTurnFraction) step = -1;
    scrollToPage(currentPage_ + step);
}

}  // namespace engine::ui

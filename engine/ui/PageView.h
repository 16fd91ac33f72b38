#pragma once

#include <functional>

#include "engine/ui/ListView.h"

namespace engine::ui {

// Pages side by side (or one above the other), each sized to the view, shown one at a time.
//
// A drag moves the pages with the finger; on release the view turns to the next page when the
// finger moved back by more than kTurnFraction of a page, to the previous one when it moved forward
// that much, and otherwise settles on the page it started from, over kTurnTime seconds on the
// frame clock. There is no page before the first or after the last. TURNING is raised once the
// view has settled on a page other than the one it showed before.
class PageView : public ListView {
public:
    enum class EventType { TURNING };
    using PageViewCallback = std::function<void(Ref*, EventType)>;
    static constexpr float kTurnFraction = 0.15f;
    static constexpr float kTurnTime = 0.3f;

    static PageView* create();
    PageView();
    ~PageView() override;
    bool init() override;

    void addPage(Widget* page) { pushBackCustomItem(page); }
    void insertPage(Widget* page, int index) { insertCustomItem(page, index); }
    void removePage(Widget* page);
    void removePageAtIndex(int index) { removeItem(index); }
    void removeAllPages() { removeAllItems(); }

    int getCurrentPageIndex() const { return currentPage_; }
    // At once, without an event.
    void setCurrentPageIndex(int index);
    void scrollToPage(int index) { scrollToPage(index, kTurnTime); }
    void scrollToPage(int index, float time);
    void scrollToItem(int index) { scrollToPage(index); }

    void setIndicatorEnabled(bool enabled) { indicatorEnabled_ = enabled; }
    bool getIndicatorEnabled() const { return indicatorEnabled_; }

    using ListView::addEventListener;
    void addEventListener(PageViewCallback callback) { pageCallback_ = std::move(callback); }

    void update(float dt) override;

protected:
    void layoutItems() override;
    void onDragEnded() override;

private:
    int clampPage(int index) const;
    Vec2 positionForPage(int index) const;
    void settle();

    int currentPage_ = 0;
    int shownPage_ = 0;
    bool settling_ = false;
    bool indicatorEnabled_ = false;
    PageViewCallback pageCallback_;
};

}  // namespace engine::ui

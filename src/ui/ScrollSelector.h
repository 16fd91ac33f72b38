#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/math/Color4B.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Layout.h"

namespace engine {
class Action;
class EventListenerTouchOneByOne;
class Label;
namespace ui {
class ImageView;
}
}  // namespace engine
class ElementDropList;

// A drum of text rows seen through a three-row window. The user drags or flicks the drum; it
// settles with the nearest row in the middle and reports that row (its text and its tag, the
// row's number in the texts given) to the parameter widget that opened it. In repeat mode the
// drum wraps around by moving rows from one end to the other. A touch outside the picker closes it.
//
// Made with the constructor and init(); then setIsRepeat, initUI (once), setDropListDelegate, a
// position and a parent. The widget is watched, not owned: once it is gone nothing is reported.
class ScrollSelector : public engine::ui::Layout {
public:
    static constexpr const char* kBackground = "ui/Programming/ui_pro_slide_bg_001.png";

    ScrollSelector();
    ~ScrollSelector() override;

    // The layout's init, the swallowing touch listener and the per-frame updateMap.
    bool init() override;

    virtual ElementDropList* getDropListDelegate() const;
    virtual void setDropListDelegate(ElementDropList* delegate);
    virtual bool getIsRepeat() const { return isRepeat; }
    virtual void setIsRepeat(bool repeat) { isRepeat = repeat; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The background, the window and one row per text; opens on the second row.
    void initUI(std::vector<std::string> texts);
    // Per frame: follows a fling, keeps the drum in its limits (or wraps it), fades and shrinks
    // the rows away from the middle.
    void updateMap(float dt);
    void balance();
    // Snaps the drum to a whole row, then reports it.
    void bounceBalance(engine::Node* node = nullptr);
    // Reports the row in the middle; nothing without a row height, with fewer than two rows, or
    // for a position that gives no row.
    void bounceBalanceEnd(engine::Node* node = nullptr);

    // Told of every row reported, after the widget: for the host, which prints it.
    using RowObserver = std::function<void(int index, const engine::Label* row)>;
    void setRowObserver(RowObserver observer) { rowObserver = std::move(observer); }

    // The background picture, which the opener flips to point at its button.
    engine::ui::ImageView* getBackground() const { return background; }

    // --- state, for the host and tests
    engine::Node* getDrum() const { return drum; }
    const std::deque<engine::Node*>& getRows() const { return rows; }
    int getRowHeight() const { return rowHeight; }
    int getSelectedIndex() const { return selectedIndex; }
    const std::string& getSelectedText() const { return selectedText; }
    float getMaxFlingDistance() const { return maxFlingDistance; }

private:
    void endTouch();

    engine::WeakPtr<ElementDropList> dropListDelegate;
    bool isRepeat = false;
    int visibleRows = 3;
    float flingFactor = 1.0f;
    float minFlingTime = 0.5f;
    float maxFlingDistance = 500.0f;
    float maxFlingTouchTime = 0.5f;
    int rowHeight = 0;
    float rowOffset = 0.0f;
    float dragDistance = 0.0f;
    float touchTime = 0.0f;
    engine::RefPtr<engine::Action> flingAction;
    std::deque<engine::Node*> rows;
    std::vector<engine::RefPtr<engine::Label>> labels;
    int selectedIndex = 2;
    std::string selectedText;
    engine::Vec2 lastPoint;
    engine::Node* drum = nullptr;
    engine::ui::ImageView* background = nullptr;
    bool flinging = false;
    bool touching = false;
    bool timing = false;
    engine::Color4B textColour = engine::Color4B(255, 132, 0, 255);
    float fontSize = 60.0f;
    std::string fontFile = "res/fonts/zt1.TTF";
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    RowObserver rowObserver;
};

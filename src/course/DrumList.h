#pragma once

#include <functional>

#include "engine/base/WeakPtr.h"
#include "engine/ui/ListView.h"

// One drum of the share card's number pickers: a vertical list of number rows seen through a
// three-row window, whose first and last rows are blank padding. The row just above the bottom
// row of the window is the selection: drawn black, the others white, and its number is the value.
//
// With p = (H + y) / H × (N + 1) for N rows, content height H and content position y:
// - every content move selects row trunc(p) − 2, kept within rows 1 .. N − 2 (never a blank row);
// - a fling or an animated scroll that ends after the user dragged the drum lines it up on a row
//   with an animated scroll (the list's own duration), and then tells the owner (onLinedUp);
// - a drag released without a fling stays where it is.
//
// The drum watches its list without owning it; the list's handler holds nothing of the drum's
// owner, so once the drum is gone the list reports nowhere.
class DrumList {
public:
    static constexpr const char* kFont = "res/fonts/zt1.TTF";
    static constexpr float kFontSize = 100.0f;

    DrumList() = default;
    DrumList(const DrumList&) = delete;
    DrumList& operator=(const DrumList&) = delete;
    ~DrumList();

    // Takes over the layout's list: no scroll bar, the drum's scroll handler. `logPositions`
    // writes the raw selected row to the engine log (the day drum does).
    void attach(engine::ui::ListView* list, std::function<void()> onLinedUp = {}, bool logPositions = false);
    // Replaces the rows by the numbers first .. last, top to bottom, the two ends blank.
    void fill(int first, int last);
    // Puts the lower-left corner of `row` at the middle of the list's lower edge, at once; a row
    // past the last one counts as the last.
    void jumpTo(int row);

    int value() const { return value_; }
    int selectedRow() const { return selected_; }
    int rowCount() const;
    bool isDragged() const { return dragged_; }
    engine::ui::ListView* list() const { return list_.get(); }

    // The selection rule, as run on every content move.
    void select();

private:
    void onScroll(engine::ui::ScrollView::EventType type);
    // trunc(p) for the current content position.
    int position() const;
    void lineUp();

    engine::WeakPtr<engine::ui::ListView> list_;
    std::function<void()> onLinedUp_;
    bool logPositions_ = false;
    bool dragged_ = false;
    int selected_ = -1;
    int value_ = 0;
};

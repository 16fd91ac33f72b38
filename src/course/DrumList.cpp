#include "course/DrumList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"

namespace {

const engine::Color4B kSelected(0, 0, 0, 255);
const engine::Color4B kOther(255, 255, 255, 255);

}  // namespace

DrumList::~DrumList() {
    if (engine::ui::ListView* list = list_.get()) list->addEventListener({});
}

void DrumList::attach(engine::ui::ListView* list, std::function<void()> onLinedUp, bool logPositions) {
    list_ = list;
    onLinedUp_ = std::move(onLinedUp);
    logPositions_ = logPositions;
    if (!list) return;
    list->setScrollBarEnabled(false);
    list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    list->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType type) { onScroll(type); });
}

void DrumList::fill(int first, int last) {
    engine::ui::ListView* list = list_.get();
    if (!list) return;
    list->removeAllItems();
    for (int number = first; number <= last; ++number) {
        const bool blank = number == first || number == last;
        auto* row = engine::ui::Text::create(blank ? " " : std::to_string(number), kFont, kFontSize);
        if (!row) continue;
        row->setContentSize(engine::Size(48, 114));
        row->setTextColor(kOther);
        list->pushBackCustomItem(row);
    }
    selected_ = -1;
    // Laid out now, so the selection follows the new rows even when the list does not move.
    list->forceDoLayout();
    select();
}

int DrumList::rowCount() const {
    engine::ui::ListView* list = list_.get();
    return list ? static_cast<int>(list->getItemCount()) : 0;
}

void DrumList::jumpTo(int row) {
    engine::ui::ListView* list = list_.get();
    if (!list) return;
    // A row past the end would leave the list where it is (its start, on opening): an opening
    // value out of range goes to the nearest end instead.
    list->jumpToItem(std::clamp(row, 0, std::max(0, rowCount() - 1)), engine::Vec2(0.5f, 0.0f), engine::Vec2::ZERO);
    select();
}

int DrumList::position() const {
    engine::ui::ListView* list = list_.get();
    if (!list) return 0;
    const float height = list->getInnerContainerSize().height;
    if (!(height > 0.0f)) return 0;
    const float y = list->getInnerContainerPosition().y;
    return static_cast<int>(std::trunc((height + y) / height * static_cast<float>(rowCount() + 1)));
}

void DrumList::select() {
    engine::ui::ListView* list = list_.get();
    const int rows = rowCount();
    if (!list || rows < 3) return;
    const int raw = position() - 2;
    int row = raw;
    if (logPositions_) engine::log("pos = %d", raw);
    if (row >= rows - 1) {
        row = rows - 2;
        if (logPositions_) engine::log("before pos = %d", row);
    }
    if (row < 1) row = 1;
    // Only the rows whose colour changes are touched.
    if (row != selected_) {
        if (auto* old = dynamic_cast<engine::ui::Text*>(list->getItem(selected_))) old->setTextColor(kOther);
        selected_ = row;
    }
    auto* chosen = dynamic_cast<engine::ui::Text*>(list->getItem(row));
    if (!chosen) return;
    chosen->setTextColor(kSelected);
    value_ = std::atoi(chosen->getString().c_str());
}

void DrumList::lineUp() {
    engine::ui::ListView* list = list_.get();
    if (!list) return;
    const int a = position();
    const int target = a < 3 ? 1 : std::min(a - 1, rowCount());
    // A row past the last one has no place: the list stays (the scroll ends where it started).
    list->scrollToItem(target, engine::Vec2(0.5f, 0.0f), engine::Vec2::ZERO);
    if (onLinedUp_) onLinedUp_();
}

void DrumList::onScroll(engine::ui::ScrollView::EventType type) {
    using Type = engine::ui::ScrollView::EventType;
    switch (type) {
        case Type::CONTAINER_MOVED: select(); break;
        case Type::SCROLLING: dragged_ = true; break;
        case Type::AUTOSCROLL_ENDED:
            if (dragged_) {
                dragged_ = false;
                lineUp();
            }
            break;
        default: break;
    }
}

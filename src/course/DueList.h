#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Items waiting for their time, in their list order. Taking the due items hands over, in list
// order, every waiting item whose time is at or before a given time; the rest keep their places.
// A cursor over the items sorted by time finds them, so a call costs what it hands over, not what
// waits. An item whose time is not a number is never due.
template <class Item>
class DueList {
public:
    void assign(std::vector<Item> items) {
        items_ = std::move(items);
        taken_.assign(items_.size(), 0);
        byTime_.resize(items_.size());
        for (size_t i = 0; i < byTime_.size(); ++i) byTime_[i] = static_cast<uint32_t>(i);
        // Stable, so equal times keep list order; NaN sorts last.
        std::stable_sort(byTime_.begin(), byTime_.end(), [this](uint32_t a, uint32_t b) {
            const float ta = items_[a].time, tb = items_[b].time;
            if (std::isnan(tb)) return !std::isnan(ta);
            return ta < tb;
        });
        cursor_ = 0;
        waiting_ = items_.size();
    }
    void clear() { assign({}); }

    // Appends the due items to `out` in list order and marks them taken.
    void takeDue(float time, std::vector<Item>& out) {
        const size_t begin = cursor_;
        while (cursor_ < byTime_.size() && items_[byTime_[cursor_]].time <= time) ++cursor_;
        if (cursor_ == begin) return;
        due_.assign(byTime_.begin() + static_cast<long>(begin), byTime_.begin() + static_cast<long>(cursor_));
        std::sort(due_.begin(), due_.end());
        for (uint32_t i : due_) {
            taken_[i] = 1;
            out.push_back(items_[i]);
        }
        waiting_ -= due_.size();
    }

    // The waiting items, in list order.
    std::vector<Item> waiting() const {
        std::vector<Item> out;
        out.reserve(waiting_);
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!taken_[i]) out.push_back(items_[i]);
        }
        return out;
    }
    size_t waitingCount() const { return waiting_; }

private:
    std::vector<Item> items_;
    std::vector<uint8_t> taken_;
    std::vector<uint32_t> byTime_;
    std::vector<uint32_t> due_;
    size_t cursor_ = 0;
    size_t waiting_ = 0;
};

#pragma once

#include <string>
#include <vector>

#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "net/RequestClock.h"
#include "tests/src/ui/UiFixture.h"

// The UI fixture with the course screens' layouts and pictures, the request clock fixed at noon
// on 1 July 2026 (UTC), and helpers to read and move the share card's number drums with real
// touches on the fixed frame clock.
class CourseFixture : public UiFixture {
protected:
    static constexpr long kMidYear2026 = 1782907200;
    static constexpr int kYear = 2026;

    void SetUp() override {
        UiFixture::SetUp();
        const std::filesystem::path target = std::filesystem::path(root_) / "res" / "csb" / "course";
        std::filesystem::create_directories(target);
        std::filesystem::copy(std::filesystem::path(ORRIN_RES_DIR) / "csb" / "course", target,
                              std::filesystem::copy_options::recursive);
        RequestClock::fix(kMidYear2026);
    }
    void TearDown() override {
        RequestClock::reset();
        UiFixture::TearDown();
    }

    static std::string rowText(engine::ui::ListView* list, int row) {
        auto* text = dynamic_cast<engine::ui::Text*>(list->getItem(row));
        return text ? text->getString() : "?";
    }

    // The texts of the rows lying wholly inside the list's window, top to bottom, the black one
    // marked with '*'.
    static std::vector<std::string> window(engine::ui::ListView* list) {
        std::vector<std::string> shown;
        const float y = list->getInnerContainerPosition().y;
        const float height = list->getContentSize().height;
        for (int i = 0; i < static_cast<int>(list->getItemCount()); ++i) {
            auto* row = dynamic_cast<engine::ui::Text*>(list->getItem(i));
            const float bottom = y + row->getPositionY() - row->getAnchorPoint().y * row->getContentSize().height;
            const float top = bottom + row->getContentSize().height;
            if (bottom < -0.5f || top > height + 0.5f) continue;
            const bool black = row->getTextColor().r == 0;
            shown.push_back((black ? "*" : "") + row->getString());
        }
        return shown;
    }

    // How many rows are drawn black.
    static int blackRows(engine::ui::ListView* list) {
        int n = 0;
        for (engine::ui::Widget* row : list->getItems()) {
            n += dynamic_cast<engine::ui::Text*>(row)->getTextColor().r == 0 ? 1 : 0;
        }
        return n;
    }

    // A finger pressed at the list's centre, moved by dy evenly over `moves` frames, lifted;
    // then frames until every animated movement has ended.
    void dragList(engine::ui::ListView* list, float dy, int moves) {
        engine::Vec2 at = testing_support::TouchInjector::worldCenter(list);
        touches.down(7, at);
        for (int i = 0; i < moves; ++i) {
            frames.step();
            at.y += dy / static_cast<float>(moves);
            touches.move(7, at);
        }
        touches.up(7, at);
        settle(list);
    }
    void settle(engine::ui::ListView* list) {
        for (int i = 0; i < 64 * 20 && list->isAutoScrolling(); ++i) frames.step();
        frames.step();
    }
};

/*
 * Offers a date on three drums and hands year, month and day to the callback on ok. The day drum
 * depends on the other two: initDayNums works out the month's length and refills it, both from the
 * month drum's callback and when initOther sets a starting date.
 */
#include "course/DateChoice.h"

#include <algorithm>
#include <ctime>

#include "course/ChoiceSupport.h"
#include "net/RequestClock.h"

DateChoice* DateChoice::create() { return createWithCsb<DateChoice>(kLayout); }

int DateChoice::currentYear() {
    const std::time_t now = static_cast<std::time_t>(RequestClock::now());
    std::tm local{};
    if (!localtime_r(&now, &local)) return 1970;
    // tm_year counts from 1900, so 124 means 2024.
    return local.tm_year + 1900;
}

int DateChoice::daysInMonth(int year, int month) {
    // By the century rule 2000 has a 29 February and 1900 has none. The default also takes numbers
    // outside 1 to 12, such as the 0 and 13 in the month drum's range, and gives 30.
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
        case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
        default: return 30;
    }
}

void DateChoice::initUI() {
    ChoiceSupport::addBackdrop(this);
    const int year = currentYear();
    yearDrum.attach(dynamic_cast<engine::ui::ListView*>(getNodeByName("list1")));
    yearDrum.fill(year - 1, year + 8);
    monthDrum.attach(dynamic_cast<engine::ui::ListView*>(getNodeByName("list2")), [this] { initDayNums(); });
    monthDrum.fill(0, 13);
    dayDrum.attach(dynamic_cast<engine::ui::ListView*>(getNodeByName("list3")), {}, true);
    dayDrum.fill(0, dayCount + 1);
}

void DateChoice::initOther(int year, int month, int day) {
    const int first = currentYear();
    // With 2024 as the current year the list starts at 2023, so 2026 gives 2026 - 2024 + 2 = 4,
    // its fourth entry. Years beyond the list are held to its ends.
    yearDrum.jumpTo(std::clamp(year - first + 2, 1, 10));
    monthDrum.jumpTo(month < 1 ? 1 : month > 12 ? 14 : month + 1);
    // The day list is refilled before the jump, because dayCount limits the position.
    initDayNums();
    dayDrum.jumpTo(day < 1 ? 1 : std::min(day + 1, dayCount + 2));
}

void DateChoice::initDayNums() {
    dayCount = daysInMonth(yearDrum.value(), monthDrum.value());
    dayDrum.fill(0, dayCount + 1);
}

void DateChoice::initClick() {
    ChoiceSupport::onClick(this, "ok", [this] {
        // If 29 is chosen for February 2024 and the year is then turned to 2023, min(29, 28) hands
        // over 28.
        const int year = yearDrum.value();
        const int month = monthDrum.value();
        // The day drum follows the month only; a year moved since can leave 29 February behind.
        const int day = std::min(dayDrum.value(), daysInMonth(year, month));
        if (callBack) callBack(year, month, day);
        removeFromParent();
    });
    ChoiceSupport::onClick(this, "cancel", [this] { removeFromParent(); });
    BaseCsbLayer::initClick();
}

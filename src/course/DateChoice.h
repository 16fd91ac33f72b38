#pragma once

#include <functional>

#include "course/DrumList.h"
#include "ui/BaseCsbLayer.h"

// The share card's finish-date picker: drums of the year (this year Y to Y + 7, Y the local year
// of the request clock), the month and the day. The day drum follows the month: whenever the
// month drum lines up, the day count is worked out and the day drum rebuilt at its start (day 1).
// A changed year alone does not rebuild it; "ok" keeps the day within the chosen month.
class DateChoice : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/dateChoice.csb";

    static DateChoice* create();
    // The local year of the request clock.
    static int currentYear();
    // Days of the month in that year; 30 for a month value outside 1 to 12.
    static int daysInMonth(int year, int month);

    void initUI() override;
    void initClick() override;

    void initOther(int year, int month, int day);
    void initDayNums();

    int getYear() const { return yearDrum.value(); }
    int getMonth() const { return monthDrum.value(); }
    int getDay() const { return dayDrum.value(); }
    int getDayCount() const { return dayCount; }
    const DrumList& getYearDrum() const { return yearDrum; }
    const DrumList& getMonthDrum() const { return monthDrum; }
    const DrumList& getDayDrum() const { return dayDrum; }

    std::function<void(int year, int month, int day)> callBack;

private:
    DrumList yearDrum;
    DrumList monthDrum;
    DrumList dayDrum;
    int dayCount = 30;
};

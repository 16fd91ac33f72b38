/*
 * Declares a picker layer made of two number drums, whose values can be read at any time through
 * the getters.
 */
#pragma once

#include <functional>

#include "course/DrumList.h"
#include "ui/BaseCsbLayer.h"

// The share card's build-time picker: drums of hours (0 to 99) and minutes (0 to 60).
class TimeChoice : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/finishTime.csb";

    static TimeChoice* create();

    void initUI() override;
    void initClick() override;

    void initOther(int hours, int minutes);
    int getHours() const { return hoursDrum.value(); }
    int getMinutes() const { return minutesDrum.value(); }
    const DrumList& getHoursDrum() const { return hoursDrum; }
    const DrumList& getMinutesDrum() const { return minutesDrum; }

    // Called by ok with the hours first, cancel never calls it; it may stay empty.
    std::function<void(int hours, int minutes)> callBack;

private:
    DrumList hoursDrum;
    DrumList minutesDrum;
};

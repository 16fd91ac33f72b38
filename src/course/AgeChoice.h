#pragma once

#include <functional>

#include "course/DrumList.h"
#include "ui/BaseCsbLayer.h"

// The share card's age picker: one drum of the ages 3 to 99.
class AgeChoice : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/ageChoice.csb";

    static AgeChoice* create();

    void initUI() override;
    void initClick() override;

    // Opens the drum on the age; out of range at the nearest end.
    void initOther(int age);
    int getValue() const { return drum.value(); }
    const DrumList& getDrum() const { return drum; }

    std::function<void(int)> callBack;

private:
    DrumList drum;
};

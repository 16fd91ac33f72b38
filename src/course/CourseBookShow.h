#pragma once

#include <string>

#include "ui/BaseCsbLayer.h"

// One handbook entry over the dimmed screen: its picture under a slowly turning light, its id and
// its name. Any tap closes it, and nothing below it reacts meanwhile.
class CourseBookShow : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/courseBookShow.csb";

    // Null when the layout does not load.
    static CourseBookShow* create();

    void initUI() override;
    void initData() override {}
    // Its own swallowing listener: a touch is claimed, and its end removes the page.
    void initClick() override;

    // The entry's picture "res/book/<id>.png" at its own size, its id and name; outside the two
    // Chinese scripts only the id shows, lower down.
    void initOtherData(const std::string& id, const std::string& name);
    // The name in place of the id, twice as high (the programming handbook's entries).
    void hideId();
};

#pragma once

#include "ui/BaseCsbLayer.h"

// The handbook chooser ("res/csb/course/courseBook.csb"): the building-part, programming-block
// and electronics handbooks, each opening the handbook list on its tab above the chooser.
class CourseBook : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/courseBook.csb";

    static CourseBook* create();

    void initUI() override;
    void initClick() override;

private:
    friend class BaseCsbLayer;
    CourseBook() = default;
};

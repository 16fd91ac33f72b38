#pragma once

#include "net/CourseShareData.h"

// The saved state of one course: 0 nothing saved yet, 4 the share card has been saved.
struct CourseStageInfo {
    int courseId = 0;
    int stage = 0;
    CourseShareData shareData;

    bool operator==(const CourseStageInfo& other) const {
        return courseId == other.courseId && stage == other.stage && shareData == other.shareData;
    }
    bool operator!=(const CourseStageInfo& other) const { return !(*this == other); }
};

#pragma once

#include <string>

// One timed action of a course animation description, its times already in seconds and its y
// counted up from the bottom.
struct CourseActionData {
    std::string flag;
    std::string title;
    float time = 0.0f;
    int actionFlag = 0;
    float duration = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float opacity = 0.0f;
    float scale = 0.0f;
    float rotate = 0.0f;
    int function = 0;
    int playFlag = 0;
    bool isRepeat = false;
    std::string voiceFile;
};

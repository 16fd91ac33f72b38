#pragma once

#include <string>

// One node of a course animation description, its times already in seconds and its y counted up
// from the bottom (the description counts it down from the top).
struct CourseNodeData {
    std::string name;
    float time = 0.0f;
    float rmtime = 0.0f;
    int type = 0;  // 1 picture, 2 button, 3 colour layer
    std::string flag;
    std::string png;
    float x = 0.0f;
    float y = 0.0f;
    int z = 0;
    float ancx = 0.0f;
    float ancy = 0.0f;
    float opacity = 0.0f;
    float scale = 0.0f;
    float rotate = 0.0f;
};

#pragma once

#include <string>

// One entry of a handbook list; nothing found is told by an empty name.
struct CourseBookItemInfo {
    std::string id;
    std::string name;
    int size = 0;

    bool operator==(const CourseBookItemInfo& other) const {
        return id == other.id && name == other.name && size == other.size;
    }
    bool operator!=(const CourseBookItemInfo& other) const { return !(*this == other); }
};

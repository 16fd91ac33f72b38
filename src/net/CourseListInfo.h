#pragma once

#include <array>
#include <string>

// One entry of the course catalogue. Whoever fills the five names fills langNames with them too,
// indexed by the language index (0 "ch" to 4 "sp").
struct CourseListInfo {
    int courseId = -1;
    bool isProgram = false;
    float version = 0.0f;
    std::string name;
    std::string hk_name;
    std::string en_name;
    std::string ru_name;
    std::string sp_name;
    std::array<std::string, 5> langNames;
    std::string picture;
    bool isRefresh = false;

    // Copies the five named fields into langNames.
    void fillLangNames() { langNames = {name, hk_name, en_name, ru_name, sp_name}; }

    bool operator==(const CourseListInfo& other) const {
        return courseId == other.courseId && isProgram == other.isProgram && version == other.version &&
               name == other.name && hk_name == other.hk_name && en_name == other.en_name &&
               ru_name == other.ru_name && sp_name == other.sp_name && langNames == other.langNames &&
               picture == other.picture && isRefresh == other.isRefresh;
    }
    bool operator!=(const CourseListInfo& other) const { return !(*this == other); }
};

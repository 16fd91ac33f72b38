/*
 * Holds the values of one share card as a plain record, whose number defaults also stand in for
 * members a saved file lacks.
 */
#pragma once

#include <string>

// What the share card of one course shows.
struct CourseShareData {
    std::string name;
    int sex = 0;  // 0 male, 1 female
    int age = 3;
    int hours = 0;
    int minutes = 0;
    int year = 2017;
    int month = 1;
    int day = 1;
    std::string desc;

    // A new field has to be added here too, or cards differing only in it compare equal.
    bool operator==(const CourseShareData& other) const {
        return name == other.name && sex == other.sex && age == other.age && hours == other.hours &&
               minutes == other.minutes && year == other.year && month == other.month && day == other.day &&
               desc == other.desc;
    }
    bool operator!=(const CourseShareData& other) const { return !(*this == other); }
};

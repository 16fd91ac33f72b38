#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "net/CourseListInfo.h"
#include "net/CourseStageInfo.h"

// The two course store files in the writable folder, both XML plists with an array root:
// "courseInfo.kel-inc" (each course's stage and share card) and "courseListInfo.kel-inc" (the
// catalogue). The four operations move them between disk and CourseManager's lists; files are
// written whole through a temporary file, so a crash mid-write leaves the old file.
//
// Reading is type-checked: an element that is not a dictionary is skipped, a member that is missing
// or of another kind than the writer puts there reads as the field's default, a stage without a
// "data" dictionary keeps the default card. A file that does not read (or has another root) is
// kept aside and reads as empty; one with entries that do not read is kept aside and keeps the
// others (see StoredFile).
class CourseTool {
public:
    static constexpr const char* kStageFile = "courseInfo.kel-inc";
    static constexpr const char* kCatalogueFile = "courseListInfo.kel-inc";

    // Replaces the stage list with the stage file's records (an empty list when it is missing).
    static void initCourseInfo();
    // Writes the whole stage list whole; false when the file could not be written.
    static bool saveCourseInfo();
    // Appends the catalogue file's entries to the catalogue, when the file exists.
    static void initCourseListInfo();
    // Writes the whole catalogue; a failed write is not reported.
    static void saveCourseListInfo();

    // The conversions behind the four operations.
    static std::vector<CourseStageInfo> stagesFromValues(const engine::ValueVector& values);
    static engine::ValueVector stagesToValues(const std::vector<CourseStageInfo>& stages);
    static CourseListInfo catalogueEntryFromMap(const engine::ValueMap& map);
    static engine::ValueMap catalogueEntryToMap(const CourseListInfo& entry);
    static engine::ValueVector catalogueToValues(const std::vector<CourseListInfo>& catalogue);

    static std::string stageFilePath();
    static std::string catalogueFilePath();
};

/*
 * Moves the stage records and the catalogue between CourseManager's lists and their two files.
 * Loading reads a file into an array of values, turns each dictionary into a struct and hands the
 * structs to the manager; saving takes a copy of the manager's list and goes the other way. The
 * readers and writers share their key names only as string literals, so a key changed on one side
 * has to change on the other, and files already saved still carry the old one.
 */
#include "net/CourseTool.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredFile.h"
#include "net/CourseManager.h"
#include "net/StoreField.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

std::string CourseTool::stageFilePath() { return FileUtils::getInstance()->getWritablePath() + kStageFile; }

std::string CourseTool::catalogueFilePath() {
    return FileUtils::getInstance()->getWritablePath() + kCatalogueFile;
}

void CourseTool::initCourseInfo() {
    ValueVector values = engine::StoredFile::readValueVector(stageFilePath());
    // An empty result still replaces the list, so records held before the load are gone
    // afterwards.
    CourseManager::getInstance()->setStageInfoList(stagesFromValues(values));
}

bool CourseTool::saveCourseInfo() {
    return FileUtils::getInstance()->writeValueVectorToFile(stagesToValues(CourseManager::getInstance()->getStageInfoList()),
                                                     stageFilePath());
}

void CourseTool::initCourseListInfo() {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = catalogueFilePath();
    // Without a file the catalogue stays as it is, which is the normal case before the first save.
    if (!files->isFileExist(path)) return;
    ValueVector values = engine::StoredFile::readValueVector(path);
    CourseManager* manager = CourseManager::getInstance();
    for (const Value& element : values) {
        if (element.getType() != Value::Type::MAP) continue;
        // A copy, because addCourseListInfo takes a non-const reference and the element is const
        // here.
        ValueMap entry = element.asValueMap();
        manager->addCourseListInfo(entry);
    }
}

void CourseTool::saveCourseListInfo() {
    FileUtils::getInstance()->writeValueVectorToFile(
        catalogueToValues(CourseManager::getInstance()->getCourseListInfo()), catalogueFilePath());
}

std::vector<CourseStageInfo> CourseTool::stagesFromValues(const ValueVector& values) {
    std::vector<CourseStageInfo> stages;
    stages.reserve(values.size());
    for (const Value& element : values) {
        // Skipped elements leave no gap, so the result can be shorter than the input, and the next
        // save writes the list without them.
        if (element.getType() != Value::Type::MAP) continue;
        const ValueMap& map = element.asValueMap();
        CourseStageInfo stage;
        stage.courseId = StoreField::integer(map, "id");
        stage.stage = StoreField::integer(map, "stage");
        if (const ValueMap* data = StoreField::dict(map, "data")) {
            CourseShareData& card = stage.shareData;
            // A fresh card supplies the fallbacks, so a default changed in CourseShareData also
            // applies to files that lack the member.
            const CourseShareData defaults;
            card.name = StoreField::text(*data, "name");
            card.desc = StoreField::text(*data, "desc");
            // Hours are stored under "hourse" and minutes under "sec": a build time of 2 hours 30
            // minutes is saved as 2 and 30. stagesToValues writes the same spellings; correcting
            // one here would make saved times read as 0.
            card.hours = StoreField::integer(*data, "hourse", defaults.hours);
            card.minutes = StoreField::integer(*data, "sec", defaults.minutes);
            card.year = StoreField::integer(*data, "year", defaults.year);
            card.month = StoreField::integer(*data, "month", defaults.month);
            card.day = StoreField::integer(*data, "day", defaults.day);
            card.sex = StoreField::integer(*data, "sex", defaults.sex);
            // Older files carry no age; the card's default stays then.
            card.age = StoreField::integer(*data, "age", defaults.age);
        }
        stages.push_back(std::move(stage));
    }
    return stages;
}

ValueVector CourseTool::stagesToValues(const std::vector<CourseStageInfo>& stages) {
    ValueVector values;
    values.reserve(stages.size());
    for (const CourseStageInfo& stage : stages) {
        const CourseShareData& card = stage.shareData;
        ValueMap data;
        data["name"] = Value(card.name);
        data["sex"] = Value(card.sex);
        data["hourse"] = Value(card.hours);
        data["sec"] = Value(card.minutes);
        data["year"] = Value(card.year);
        data["month"] = Value(card.month);
        data["day"] = Value(card.day);
        data["desc"] = Value(card.desc);
        data["age"] = Value(card.age);
        ValueMap element;
        element["id"] = Value(stage.courseId);
        element["stage"] = Value(stage.stage);
        // The card goes in as a nested dictionary and is moved, so data must be complete by now
        // and is not to be used afterwards.
        element["data"] = Value(std::move(data));
        values.emplace_back(std::move(element));
    }
    return values;
}

CourseListInfo CourseTool::catalogueEntryFromMap(const ValueMap& map) {
    CourseListInfo entry;
    // The fallback is the struct's own -1, so an entry without an id does not pass for course 0.
    entry.courseId = StoreField::integer(map, "courseId", entry.courseId);
    entry.isProgram = StoreField::boolean(map, "isProgram");
    entry.version = StoreField::real(map, "version");
    entry.name = StoreField::text(map, "name");
    entry.hk_name = StoreField::text(map, "hk_name");
    entry.en_name = StoreField::text(map, "en_name");
    entry.ru_name = StoreField::text(map, "ru_name");
    entry.sp_name = StoreField::text(map, "sp_name");
    // Has to come after the five names are read, since it copies their current values; any earlier
    // and langNames would hold empty texts.
    entry.fillLangNames();
    entry.picture = StoreField::text(map, "picture");
    entry.isRefresh = StoreField::boolean(map, "isRefresh");
    return entry;
}

// langNames is left out because catalogueEntryFromMap rebuilds it from the five names. Another
// field added to CourseListInfo needs a line in both functions to survive a restart.
ValueMap CourseTool::catalogueEntryToMap(const CourseListInfo& entry) {
    ValueMap map;
    map["courseId"] = Value(entry.courseId);
    map["isProgram"] = Value(entry.isProgram);
    map["version"] = Value(entry.version);
    map["name"] = Value(entry.name);
    map["en_name"] = Value(entry.en_name);
    map["hk_name"] = Value(entry.hk_name);
    map["ru_name"] = Value(entry.ru_name);
    map["sp_name"] = Value(entry.sp_name);
    map["picture"] = Value(entry.picture);
    map["isRefresh"] = Value(entry.isRefresh);
    return map;
}

// Keeps the list order, which matters when an id occurs twice: the entry that came first is again
// the one lookups find after a reload.
ValueVector CourseTool::catalogueToValues(const std::vector<CourseListInfo>& catalogue) {
    ValueVector values;
    values.reserve(catalogue.size());
    for (const CourseListInfo& entry : catalogue) values.emplace_back(catalogueEntryToMap(entry));
    return values;
}

/*
 * Keeps the course records, the catalogue and the handbook lists in memory and answers lookups on
 * them. At start-up init has CourseTool read the two store files, and CourseTool calls back into
 * this manager to hand over the rows. saveEditShare changes a record and writes it out at once,
 * while checkCourseListInfo replaces the catalogue and starts the icon downloads. courseIndex_
 * holds positions in courseListInfo_, so code that reorders or resizes that list has to update the
 * index as well.
 */
#include "net/CourseManager.h"

#include <cstdio>
#include <unordered_map>

#include "core/CommonManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "net/CourseTool.h"
#include "net/StoreField.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;

CourseManager* CourseManager::getInstance() {
    static CourseManager* instance = new CourseManager();
    return instance;
}

// The stage list is replaced, but the catalogue and handbook steps append, so a second run would
// double their entries. The loaders call getInstance themselves, which is why loading happens here
// and not in the constructor.
bool CourseManager::init() {
    CourseTool::initCourseInfo();
    CourseTool::initCourseListInfo();
    initCourseBook();
    return true;
}

void CourseManager::initCourseBook() {
    loadCourseBook(CommonManager::getInstance()->getResByName("res/data/handbook", "plist"));
}

void CourseManager::loadCourseBook(const std::string& file) {
    const ValueMap book = FileUtils::getInstance()->getValueMapFromFile(file);
    const std::pair<const char*, std::vector<CourseBookItemInfo>*> lists[] = {
        {"program", &programBookList_}, {"electron", &elecrtonBookList_}, {"build", &buildBookList_}};
    for (const auto& list : lists) {
        auto it = book.find(list.first);
        // A missing list or one of another type is passed over, and the remaining lists are still
        // read.
        if (it == book.end() || it->second.getType() != Value::Type::VECTOR) continue;
        for (const Value& element : it->second.asValueVector()) {
            if (element.getType() != Value::Type::MAP) continue;
            const ValueMap& map = element.asValueMap();
            CourseBookItemInfo item;
            item.id = StoreField::text(map, "id");
            item.name = StoreField::text(map, "name");
            item.size = StoreField::integer(map, "size");
            engine::log("%s", item.name.c_str());
            list.second->push_back(std::move(item));
        }
    }
}

CourseStageInfo CourseManager::getCourseStage(int courseId) {
    for (const CourseStageInfo& stage : stageInfoList_) {
        if (stage.courseId == courseId) return stage;
    }
    CourseStageInfo stage;
    stage.courseId = courseId;
    stageInfoList_.push_back(stage);
    return stage;
}

bool CourseManager::saveEditShare(int courseId, const CourseShareData& card) {
    bool found = false;
    for (CourseStageInfo& stage : stageInfoList_) {
        if (stage.courseId == courseId) {
            stage.stage = 4;
            stage.shareData = card;
            found = true;
            // Stops at the first match, the same record getCourseStage returns; a later duplicate
            // keeps its old card.
            break;
        }
    }
    if (!found) {
        CourseStageInfo stage;
        stage.courseId = courseId;
        stage.stage = 4;
        stage.shareData = card;
        stageInfoList_.push_back(stage);
    }
    return CourseTool::saveCourseInfo();
}

CourseBookItemInfo CourseManager::getCourseBookItem(std::string id) {
    for (const auto* list : {&elecrtonBookList_, &buildBookList_}) {
        for (const CourseBookItemInfo& item : *list) {
            if (item.id == id) return item;
        }
    }
    CourseBookItemInfo none;
    none.id = std::move(id);
    return none;
}

CourseBookItemInfo CourseManager::getProgramBookItem(int number) {
    char key[16];
    // Pads to three digits, so 7 looks for "007" and 1234 for "1234". The text is compared whole,
    // so an id stored as "7" would not match.
    std::snprintf(key, sizeof key, "%03d", number);
    engine::log("id = %s", key);
    for (const CourseBookItemInfo& item : programBookList_) {
        engine::log("info = %s", item.id.c_str());
        if (item.id == key) return item;
    }
    return CourseBookItemInfo();
}

void CourseManager::setCourseListInfo(std::vector<CourseListInfo> list) {
    courseListInfo_ = std::move(list);
    courseIndex_.clear();
    courseIndex_.reserve(courseListInfo_.size());
    // emplace leaves an existing key alone, so the first entry of an id wins: ids 5, 7, 5 give 5
    // at position 0 and 7 at position 1.
    for (size_t i = 0; i < courseListInfo_.size(); ++i) courseIndex_.emplace(courseListInfo_[i].courseId, i);
}

void CourseManager::addCourseListInfo(ValueMap& entry) {
    courseListInfo_.push_back(CourseTool::catalogueEntryFromMap(entry));
    // The index takes the position of the entry just appended, so the push has to come first. For
    // an id already present the index stays on the earlier entry.
    courseIndex_.emplace(courseListInfo_.back().courseId, courseListInfo_.size() - 1);
}

void CourseManager::checkCourseListInfo(std::vector<CourseListInfo>& fresh) {
    // The fresh entries of each id in list order, so every old entry scans only its own id.
    std::unordered_map<int, std::vector<size_t>> byId;
    byId.reserve(fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) byId[fresh[i].courseId].push_back(i);

    FileUtils* files = FileUtils::getInstance();
    for (const CourseListInfo& old : courseListInfo_) {
        auto it = byId.find(old.courseId);
        if (it == byId.end()) continue;
        for (size_t index : it->second) {
            // An equal version ends the scan for this old entry. With version 1 in the catalogue
            // and 2 in the fresh list, the fresh entry keeps the refresh mark it came with and the
            // icon is dropped.
            if (fresh[index].version == old.version) {
                fresh[index].isRefresh = false;
                break;
            }
            const std::string icon = iconPath(old.courseId);
            // downItemIcon returns early when the icon file exists, so the old picture has to go
            // before the new one can be fetched.
            if (files->isFileExist(icon)) files->removeFile(icon);
        }
    }
    // Has to follow the loop above, which still reads the old catalogue. The list is passed by
    // value, so fresh stays usable below; courses absent from it drop out of the catalogue.
    setCourseListInfo(fresh);
    for (const CourseListInfo& entry : fresh) downItemIcon(entry.courseId, entry.picture);
}

void CourseManager::downItemIcon(int courseId, std::string url) {
    engine::log("downItemIcon %d", courseId);
    FileUtils* files = FileUtils::getInstance();
    const std::string icon = iconPath(courseId);
    if (files->isFileExist(icon)) return;
    engine::log("downItemIconIIII %d", courseId);
    // Has to come before the ".tmp" check, since during a running download that file is in use and
    // not a leftover.
    if (iconsInFlight_.count(courseId)) return;
    const std::string partial = icon + ".tmp";
    if (files->isFileExist(partial)) {
        engine::log("downItemIcon2222 %d", courseId);
        files->removeFile(partial);
    }
    char path[64];
    std::snprintf(path, sizeof path, "course/courseIcon/%d.png", courseId);
    // Marked before the download starts, so a callback that came at once would still find the id
    // to erase. The callback ignores the result, so after a failure a later call can try again.
    iconsInFlight_.insert(courseId);
    CommonManager::getInstance()->downFile(
        path, url, [this, courseId](bool) { iconsInFlight_.erase(courseId); }, false);
}

CourseListInfo CourseManager::getCourseInfo(int courseId) {
    const CourseListInfo* entry = findCourseInfo(courseId);
    return entry ? *entry : CourseListInfo();
}

const CourseListInfo* CourseManager::findCourseInfo(int courseId) const {
    const auto it = courseIndex_.find(courseId);
    return it == courseIndex_.end() ? nullptr : &courseListInfo_[it->second];
}

void CourseManager::changeRefreshCourse(int courseId) {
    const auto it = courseIndex_.find(courseId);
    if (it == courseIndex_.end()) return;
    courseListInfo_[it->second].isRefresh = false;
    CourseTool::saveCourseListInfo();
}

std::string CourseManager::iconPath(int courseId) {
    char name[48];
    // Must stay the same pattern as the path in downItemIcon, or the existence check would look
    // for a different file from the one requested.
    std::snprintf(name, sizeof name, "course/courseIcon/%d.png", courseId);
    return FileUtils::getInstance()->getWritablePath() + name;
}

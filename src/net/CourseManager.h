#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "net/CourseBookItemInfo.h"
#include "net/CourseListInfo.h"
#include "net/CourseStageInfo.h"

// The app's course store: each course's saved stage with its share card, the catalogue as last
// merged with the server's course list, and the three handbook lists. Every lookup returns a copy
// and is a linear scan in list order where the first match wins. Main thread only.
class CourseManager : public engine::Ref {
public:
    // Made on the first call with empty lists (init is not called); lives until the process ends.
    static CourseManager* getInstance();

    // Loads the stage file, appends the catalogue file and the handbook lists. Run once at start-up.
    virtual bool init();

    virtual std::vector<CourseStageInfo> getStageInfoList() const { return stageInfoList_; }
    virtual void setStageInfoList(std::vector<CourseStageInfo> list) { stageInfoList_ = std::move(list); }
    virtual std::vector<CourseBookItemInfo> getProgramBookList() const { return programBookList_; }
    virtual void setProgramBookList(std::vector<CourseBookItemInfo> list) { programBookList_ = std::move(list); }
    virtual std::vector<CourseBookItemInfo> getElecrtonBookList() const { return elecrtonBookList_; }
    virtual void setElecrtonBookList(std::vector<CourseBookItemInfo> list) { elecrtonBookList_ = std::move(list); }
    virtual std::vector<CourseBookItemInfo> getBuildBookList() const { return buildBookList_; }
    virtual void setBuildBookList(std::vector<CourseBookItemInfo> list) { buildBookList_ = std::move(list); }
    virtual std::vector<CourseListInfo> getCourseListInfo() const { return courseListInfo_; }
    virtual void setCourseListInfo(std::vector<CourseListInfo> list);

    // Reads the current language's handbook plist and appends its "program", "electron" and
    // "build" arrays to the three lists.
    void initCourseBook();
    // The same from a given plist file; a missing file or array adds nothing.
    void loadCourseBook(const std::string& file);

    // The course's stage; a course without one gets a default record appended (not yet written).
    CourseStageInfo getCourseStage(int courseId);
    // Stores the card with stage 4 and rewrites the stage file; false when the file could not be
    // written (the record in memory has changed all the same).
    bool saveEditShare(int courseId, const CourseShareData& card);
    // A part looked up in the electronics list, then the building list; not found: the id with an
    // empty name.
    CourseBookItemInfo getCourseBookItem(std::string id);
    // A programming handbook item by number ("%03d" id); not found: an all-empty item.
    CourseBookItemInfo getProgramBookItem(int number);

    // Appends one catalogue entry read from the catalogue file.
    void addCourseListInfo(engine::ValueMap& entry);
    // Merges a course list from the server: an entry whose id and version match the catalogue
    // loses its refresh mark, a changed course loses its icon file; the list then becomes the
    // catalogue and every missing icon is fetched. The catalogue file is not written.
    void checkCourseListInfo(std::vector<CourseListInfo>& fresh);
    // Fetches the course icon unless it is there or already being fetched.
    void downItemIcon(int courseId, std::string url);
    // The catalogue entry, or a default entry with courseId -1.
    CourseListInfo getCourseInfo(int courseId);
    // The first catalogue entry of that id, without a copy; null when there is none. Good until
    // the catalogue changes. Found through an index, so a grid of every course reads in linear time.
    const CourseListInfo* findCourseInfo(int courseId) const;
    // Clears the course's refresh mark and rewrites the catalogue file; an unknown id writes nothing.
    void changeRefreshCourse(int courseId);

    // "<writable>course/courseIcon/<id>.png".
    static std::string iconPath(int courseId);

protected:
    CourseManager() = default;

private:
    std::vector<CourseStageInfo> stageInfoList_;
    std::vector<CourseBookItemInfo> programBookList_;
    std::vector<CourseBookItemInfo> elecrtonBookList_;
    std::vector<CourseBookItemInfo> buildBookList_;
    std::vector<CourseListInfo> courseListInfo_;
    // Catalogue position of each id's first entry.
    std::unordered_map<int, size_t> courseIndex_;
    // Icons whose download has started and not ended, so a second course list neither deletes
    // their ".tmp" under a running transfer nor starts a second one into it.
    std::set<int> iconsInFlight_;
};

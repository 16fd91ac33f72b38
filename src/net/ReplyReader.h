#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/NoticeInfo.h"
#include "core/QuestionInfo.h"
#include "engine/base/Value.h"
#include "net/CourseListInfo.h"

// Turns the "info" member of a successful server reply into the app's records. Pure: nothing here
// touches a singleton, so the server client applies the results and the fuzzer can run them alone.
// Every member is type-checked: a missing member or one of another kind reads as the default, a list
// that is not an array reads as empty and an element that is not an object is skipped.
class ReplyReader {
public:
    // "checkVersion": one map per firmware entry for CommonManager::addFirmware. Only the first
    // "firm_num" entries count (a JSON integer; otherwise none); a member that is missing or of
    // another kind leaves its key out of the map. The server's "updata_content" goes under "content";
    // "down_address" is the API base followed by the text, and an empty text stays empty.
    static std::vector<engine::ValueMap> firmwareEntries(const rapidjson::Value& info, const std::string& apiBase);

    // "getCourseList": the catalogue the server lists, every entry marked for refresh.
    static std::vector<CourseListInfo> courseList(const rapidjson::Value& info, const std::string& apiBase);

    // "getQuestions": the FAQ list.
    static std::vector<QuestionInfo> questions(const rapidjson::Value& info);

    // "getNotice": the notices; the n-th record (from 1) gets the picture "notice/notice_<n>.png",
    // its address being the API base, "/" and the server's "img_address".
    static std::vector<NoticeInfo> notices(const rapidjson::Value& info, const std::string& apiBase);

    // "login": the user's server uuid; false when "info" holds no text "uuid".
    static bool loginUuid(const rapidjson::Value& info, std::string& uuid);
};

/*
 * Converts the "info" value of a reply into lists of maps or records, or into a single uuid. Each
 * list method checks the container first, then walks it in server order, skips elements that are
 * not objects and moves each finished entry into the result. Values are fetched through
 * ReplyField, so a wrong kind never reaches a rapidjson getter that expects another. The methods
 * share no state and can be called in any order.
 */
#include "net/ReplyReader.h"

#include <algorithm>
#include <cstdio>

#include "net/ReplyField.h"

using engine::Value;
using engine::ValueMap;

namespace {

// Sets the key only when the member is a string, so a reader of the map can tell a missing member
// from an empty one. The prefix is put in front of the text even when that text is empty.
void putText(ValueMap& map, const rapidjson::Value& element, const char* member, const char* key,
             const std::string& prefix = std::string()) {
    const rapidjson::Value* v = ReplyField::member(element, member);
    if (v && v->IsString()) map[key] = Value(prefix + std::string(v->GetString(), v->GetStringLength()));
}

}  // namespace

std::vector<ValueMap> ReplyReader::firmwareEntries(const rapidjson::Value& info, const std::string& apiBase) {
    std::vector<ValueMap> entries;
    if (!info.IsObject()) return entries;
    const int count = ReplyField::integer(info, "firm_num");
    const rapidjson::Value* firm = ReplyField::member(info, "firm");
    if (count <= 0 || !firm || !firm->IsArray()) return entries;
    // The smaller of the announced count and the real size bounds the loop: "firm_num" 5 with 3
    // elements gives 3. The cast to unsigned relies on the check above having ruled out a negative
    // count. A skipped element still uses up one of the n places.
    const rapidjson::SizeType n = std::min<rapidjson::SizeType>(firm->Size(), static_cast<rapidjson::SizeType>(count));
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        const rapidjson::Value& element = (*firm)[i];
        if (!element.IsObject()) continue;
        ValueMap map;
        const rapidjson::Value* module = ReplyField::member(element, "firmware_module");
        // decimalText gives 0 both for a missing member and for the text "0", so the kind is
        // tested here first to keep the key out of the map when there is no text.
        if (module && module->IsString()) {
            map["firmware_module"] = Value(ReplyField::decimalText(element, "firmware_module"));
        }
        putText(map, element, "module_name", "module_name");
        putText(map, element, "module_en_name", "module_en_name");
        putText(map, element, "firm_version", "firm_version");
        putText(map, element, "file_name", "file_name");
        putText(map, element, "updata_content", "content");
        // An empty address stays empty: the API base itself is no image.
        const rapidjson::Value* address = ReplyField::member(element, "down_address");
        // A missing address gives false here, which does no harm: putText then adds no key and the
        // prefix goes unused.
        const bool blank = address && address->IsString() && address->GetStringLength() == 0;
        putText(map, element, "down_address", "down_address", blank ? std::string() : apiBase);
        entries.push_back(std::move(map));
    }
    return entries;
}

std::vector<CourseListInfo> ReplyReader::courseList(const rapidjson::Value& info, const std::string& apiBase) {
    std::vector<CourseListInfo> list;
    if (!info.IsArray()) return list;
    list.reserve(info.Size());
    for (const rapidjson::Value& element : info.GetArray()) {
        if (!element.IsObject()) continue;
        CourseListInfo entry;
        entry.courseId = ReplyField::decimalText(element, "id");
        // The flag is compared as text: "1" gives true, while a JSON number 1 reads as 0 and gives
        // false.
        entry.isProgram = ReplyField::decimalText(element, "is_program") == 1;
        entry.version = ReplyField::fractionText(element, "version_num");
        entry.name = ReplyField::text(element, "name");
        entry.hk_name = ReplyField::text(element, "hk_name");
        entry.en_name = ReplyField::text(element, "en_name");
        entry.ru_name = ReplyField::text(element, "ru_name");
        entry.sp_name = ReplyField::text(element, "sp_name");
        entry.fillLangNames();
        // Joined without a separator, whereas notices() puts a "/" between base and path.
        entry.picture = apiBase + ReplyField::text(element, "picture");
        entry.isRefresh = true;
        list.push_back(std::move(entry));
    }
    return list;
}

std::vector<QuestionInfo> ReplyReader::questions(const rapidjson::Value& info) {
    std::vector<QuestionInfo> list;
    if (!info.IsArray()) return list;
    for (const rapidjson::Value& element : info.GetArray()) {
        if (!element.IsObject()) continue;
        QuestionInfo question;
        question.faq_id = ReplyField::decimalText(element, "faq_id");
        question.question = ReplyField::text(element, "question");
        question.content = ReplyField::text(element, "content");
        list.push_back(std::move(question));
    }
    return list;
}

std::vector<NoticeInfo> ReplyReader::notices(const rapidjson::Value& info, const std::string& apiBase) {
    std::vector<NoticeInfo> list;
    if (!info.IsArray()) return list;
    for (const rapidjson::Value& element : info.GetArray()) {
        if (!element.IsObject()) continue;
        NoticeInfo notice;
        notice.name = ReplyField::text(element, "name");
        notice.en_name = ReplyField::text(element, "en_name");
        notice.img_address = apiBase + "/" + ReplyField::text(element, "img_address");
        notice.url = ReplyField::text(element, "url");
        notice.description = ReplyField::text(element, "description");
        char file[48];
        // The number comes from the records accepted so far, not from the array index, so a
        // skipped element leaves no gap: object, null, object gives notice_1 and notice_2. Even a
        // 20-digit number needs only 39 bytes with its NUL, so the buffer cannot truncate the
        // name.
        std::snprintf(file, sizeof file, "notice/notice_%zu.png", list.size() + 1);
        notice.imgFile = file;
        notice.isReady = false;
        list.push_back(std::move(notice));
    }
    return list;
}

bool ReplyReader::loginUuid(const rapidjson::Value& info, std::string& uuid) {
    const rapidjson::Value* v = ReplyField::member(info, "uuid");
    // On failure the caller's string keeps its previous content.
    if (!v || !v->IsString()) return false;
    uuid.assign(v->GetString(), v->GetStringLength());
    return true;
}

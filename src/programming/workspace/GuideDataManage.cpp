/*
 * Loads a course's tutorial steps from its JSON file into a shared, read-only list. queryArchive
 * empties the list, finds the file through guidePath and has readSteps parse it; StepReader then
 * fills one step per object in "array". Bad input does not raise an error: it ends as an empty
 * list, a skipped element or a default value. Each change puts a new list in place of the old one,
 * so a holder of the earlier pointer keeps its steps unchanged.
 */
#include "programming/workspace/GuideDataManage.h"

#include <cstdio>
#include <cstring>

#include <rapidjson/document.h>

#include "core/CheckedJson.h"
#include "engine/platform/FileUtils.h"
#include "programming/model/ProgrammingData.h"

namespace {

using Member = rapidjson::Value::ConstMemberIterator;

// One step's members, each taken the first time its name comes (later ones are ignored).
class StepReader {
public:
    explicit StepReader(GuideDataBase& step) : step_(step) {}

    void read(const rapidjson::Value& object) {
        for (Member m = object.MemberBegin(); m != object.MemberEnd(); ++m) take(m);
        // A point is set only when both of its halves are integers. If x is 100 and y is missing
        // or is text, the point keeps its default, not a half-filled value.
        if (beganX_.seen && beganY_.seen && beganX_.valid && beganY_.valid) {
            step_.point_began = engine::Vec2(static_cast<float>(beganX_.value), static_cast<float>(beganY_.value));
        }
        if (endedX_.seen && endedY_.seen && endedX_.valid && endedY_.valid) {
            step_.point_ended = engine::Vec2(static_cast<float>(endedX_.value), static_cast<float>(endedY_.value));
        }
    }

private:
    struct Coordinate {
        bool seen = false;
        bool valid = false;
        int value = 0;
    };
    enum Field { kId, kType, kMenu, kPro, kValue, kValue2, kImage, kNodeName, kFieldCount };

    // N counts the literal's closing zero, so "id" has N = 3 and two bytes are compared. Checking
    // the length first keeps "value" from matching "value2".
    template <size_t N>
    static bool is(const Member& m, const char (&name)[N]) {
        return m->name.GetStringLength() == N - 1 && std::memcmp(m->name.GetString(), name, N - 1) == 0;
    }
    // The field counts as seen even when its value is unusable, so a later duplicate cannot repair
    // it. Anything but an int gives 0: 2.0 is read as a double and becomes 0, not 2.
    void integer(Field field, int32_t& target, const rapidjson::Value& value) {
        if (seen_[field]) return;
        seen_[field] = true;
        target = value.IsInt() ? value.GetInt() : 0;
    }
    // Unlike integers, a value of the wrong type leaves the target as it was.
    void text(Field field, std::string& target, const rapidjson::Value& value) {
        if (seen_[field]) return;
        seen_[field] = true;
        if (value.IsString()) target.assign(value.GetString(), value.GetStringLength());
    }
    static void coordinate(Coordinate& c, const rapidjson::Value& value) {
        if (c.seen) return;
        c.seen = true;
        c.valid = value.IsInt();
        c.value = c.valid ? value.GetInt() : 0;
    }

    void take(const Member& m) {
        const rapidjson::Value& v = m->value;
        if (is(m, "id")) return integer(kId, step_.id, v);
        if (is(m, "type")) return integer(kType, step_.type, v);
        if (is(m, "menu_index")) return integer(kMenu, step_.menu_index, v);
        if (is(m, "pro_index")) return integer(kPro, step_.pro_index, v);
        if (is(m, "value")) return integer(kValue, step_.value, v);
        if (is(m, "value2")) return integer(kValue2, step_.value2, v);
        if (is(m, "image")) return text(kImage, step_.image, v);
        if (is(m, "nodeName")) return text(kNodeName, step_.nodeName, v);
        if (is(m, "point_began_x")) return coordinate(beganX_, v);
        if (is(m, "point_began_y")) return coordinate(beganY_, v);
        if (is(m, "point_ended_x")) return coordinate(endedX_, v);
        if (is(m, "point_ended_y")) return coordinate(endedY_, v);
    }

    GuideDataBase& step_;
    bool seen_[kFieldCount] = {};
    Coordinate beganX_, beganY_, endedX_, endedY_;
};

}  // namespace

GuideDataManage* GuideDataManage::getInstance() {
    static GuideDataManage* instance = new GuideDataManage();
    return instance;
}

GuideDataManage::GuideDataManage() : steps_(std::make_shared<const std::vector<GuideDataBase>>()) {}

GuideDataManage::~GuideDataManage() = default;

void GuideDataManage::setGuideData(const std::vector<GuideDataBase>& list) {
    steps_ = std::make_shared<const std::vector<GuideDataBase>>(list);
}

// Course 12 gives "course/base/12/pro_guide.json" below the writable path. The tail needs at most
// 39 characters with the closing zero, so 64 is enough.
std::string GuideDataManage::guidePath(int courseId) {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    char tail[64];
    std::snprintf(tail, sizeof tail, "course/base/%d/pro_guide.json", courseId);
    return writable + tail;
}

void GuideDataManage::queryArchive(int courseId) {
    // Emptied before the file is looked for, so a course without one does not keep the previous
    // course's steps.
    steps_ = std::make_shared<const std::vector<GuideDataBase>>();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = guidePath(courseId);
    if (!files->isFileExist(path)) return;
    const std::string text = files->getStringFromFile(path);
    steps_ = std::make_shared<const std::vector<GuideDataBase>>(readSteps(text.data(), text.size()));
}

std::vector<GuideDataBase> GuideDataManage::readSteps(const char* data, size_t size) {
    std::vector<GuideDataBase> steps;
    rapidjson::Document document;
    // Text that does not parse within the depth limit, or whose top level is not an object, gives
    // no steps.
    if (!CheckedJson::parse(data, size, ProgrammingData::kMaxProgramDepth, document) || !document.IsObject()) {
        return steps;
    }
    const auto array = document.FindMember("array");
    if (array == document.MemberEnd() || !array->value.IsArray()) return steps;
    steps.reserve(array->value.Size());
    for (const rapidjson::Value& element : array->value.GetArray()) {
        // Skipped elements leave no gap: an object, a number and an object give two steps, so a
        // step's index can differ from its place in the file.
        if (!element.IsObject()) continue;
        GuideDataBase step;
        StepReader(step).read(element);
        steps.push_back(std::move(step));
    }
    return steps;
}

// The course store files live in the writable folder and may be damaged: any bytes must read
// without a crash, and what is read must write out and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "net/CourseTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* files = engine::FileUtils::getInstance();
    const engine::ValueVector values = files->getValueVectorFromData(reinterpret_cast<const char*>(data), size);

    // The stage file.
    const std::vector<CourseStageInfo> stages = CourseTool::stagesFromValues(values);
    std::string text;
    if (!engine::Plist::write(CourseTool::stagesToValues(stages), text)) __builtin_trap();
    const std::vector<CourseStageInfo> again =
        CourseTool::stagesFromValues(files->getValueVectorFromData(text.data(), text.size()));
    bool plainText = true;
    for (const CourseStageInfo& s : stages) {
        for (const std::string* t : {&s.shareData.name, &s.shareData.desc}) {
            if (t->find('\0') != std::string::npos) plainText = false;
        }
    }
    if (plainText && again != stages) __builtin_trap();

    // The catalogue file, element by element as the store reads it.
    std::vector<CourseListInfo> catalogue;
    for (const engine::Value& element : values) {
        if (element.getType() != engine::Value::Type::MAP) continue;
        catalogue.push_back(CourseTool::catalogueEntryFromMap(element.asValueMap()));
        const CourseListInfo& e = catalogue.back();
        if (e.langNames[1] != e.hk_name) __builtin_trap();
    }
    text.clear();
    if (!engine::Plist::write(CourseTool::catalogueToValues(catalogue), text)) __builtin_trap();
    const engine::ValueVector back = files->getValueVectorFromData(text.data(), text.size());
    if (back.size() != catalogue.size()) __builtin_trap();
    return 0;
}

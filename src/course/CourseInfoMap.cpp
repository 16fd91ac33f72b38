/*
 * Turns plist data into a map of values and reads single entries as text, with an empty result in
 * place of an error.
 */
#include "course/CourseInfoMap.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

CourseInfoMap CourseInfoMap::fromPlist(const char* data, size_t size) {
    engine::ValueMap values;
    if (!data || size == 0 || engine::Plist::read(data, size, values) != engine::Plist::Reading::Whole) {
        return CourseInfoMap();
    }
    return CourseInfoMap(std::move(values));
}

CourseInfoMap CourseInfoMap::fromFile(const std::string& name) {
    // A file that gives no bytes ends in the size check of fromPlist.
    const engine::FileUtils::Data data = engine::FileUtils::getInstance()->getDataFromFile(name);
    return fromPlist(reinterpret_cast<const char*>(data.data()), data.size());
}

std::string CourseInfoMap::text(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string();
    const engine::Value& value = it->second;
    // Dictionaries, arrays and booleans are not turned into text.
    return value.getType() == engine::Value::Type::STRING || value.isNumber() ? value.asString() : std::string();
}

#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

// A course's info as its localised "courseInfo" plist gives it: a string-keyed map of engine
// values, handed from screen to screen with the course id. The screens read "name", "desc" and
// "programdesc" as text.
class CourseInfoMap {
public:
    CourseInfoMap() = default;
    explicit CourseInfoMap(engine::ValueMap values) : values_(std::move(values)) {}

    // The values of a plist whose root is a dictionary and that reads whole; anything else (not a
    // plist, another root, a damaged one, one nested too deep) gives an empty map.
    static CourseInfoMap fromPlist(const char* data, size_t size);
    // The same from a file found through the search paths; a missing file gives an empty map.
    static CourseInfoMap fromFile(const std::string& name);

    // The key's text: a string as it is, a number as text, anything else (and a missing key) "".
    std::string text(const std::string& key) const;

    const engine::ValueMap& values() const { return values_; }
    void set(const std::string& key, engine::Value value) { values_[key] = std::move(value); }
    bool empty() const { return values_.empty(); }
    size_t size() const { return values_.size(); }
    bool operator==(const CourseInfoMap& other) const { return values_ == other.values_; }
    bool operator!=(const CourseInfoMap& other) const { return !(*this == other); }

private:
    engine::ValueMap values_;
};

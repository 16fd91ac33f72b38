#pragma once

#include <string>
#include <utility>

#include "android/JavaObject.h"

namespace android {

// A reference to a Java class, by its slash-separated path.
class JavaClass : public JavaObject {
public:
    explicit JavaClass(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace android

/*
 * Wraps the text of a Java string, moved in at construction and only readable from then on.
 */
#pragma once

#include <string>
#include <utility>

#include "android/JavaObject.h"

namespace android {

// java.lang.String; kept as UTF-8.
class JavaString : public JavaObject {
public:
    explicit JavaString(std::string utf8) : utf8_(std::move(utf8)) {}
    const std::string& utf8() const { return utf8_; }

private:
    std::string utf8_;
};

}  // namespace android

#pragma once

#include <string>

namespace testing_support {

// Fresh folders for tests that write files; the test removes its folder when done.
class TempFolder {
public:
    // Makes "<system temporary folder>/<prefix>-XXXXXX" with a unique ending and returns its path
    // with a trailing "/"; empty when it cannot be made.
    static std::string make(const std::string& prefix);
};

}  // namespace testing_support

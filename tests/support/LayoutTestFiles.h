#pragma once

#include <string>

namespace testing_support {

// A fresh resource root in a temporary folder with the search path "res", as the app sets it up,
// and the layout loader, file service and director back at their start. Removed on destruction.
class LayoutTestFiles {
public:
    LayoutTestFiles();
    ~LayoutTestFiles();
    LayoutTestFiles(const LayoutTestFiles&) = delete;
    LayoutTestFiles& operator=(const LayoutTestFiles&) = delete;

    // Writes a file under the resource root; returns its full path.
    std::string put(const std::string& relativePath, const std::string& text) const;
    // A PNG header of the given size, enough for a picture's size.
    std::string putPng(const std::string& relativePath, int width, int height) const;
    bool remove(const std::string& relativePath) const;
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

}  // namespace testing_support

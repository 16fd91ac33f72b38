#pragma once

#include <string>

// The course folders in the writable path, and the one way the course screens put a folder in
// front of the file lookups. A course counts as downloaded exactly when its folder exists.
class CourseFolder {
public:
    // "<writable>course/base/<id>", with a trailing "/" when asked.
    static std::string path(int courseId, bool trailingSlash);
    static bool isDownloaded(int courseId);
    // Whether a name from a course's files (a model file name, a part key) may stand in a path as
    // one file name: not empty or ".", no separator, NUL or "..".
    static bool isPlainName(const std::string& name);

    // Puts `folder` at the front of the search paths and, with `resolutionOrder`, of the
    // search-resolution order too, so the course opened last is found first. A folder already
    // listed there (compared with a trailing "/") moves to the front instead of being listed again,
    // so the lists stay as long as the number of courses opened. When it stands in front already
    // nothing changes and nothing resolved is forgotten.
    static void putInFront(const std::string& folder, bool resolutionOrder);
};

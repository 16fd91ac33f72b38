/*
 * Tells plain file names from paths, locates a course's folder below the writable path, and puts a
 * folder at the head of the engine's search lists. Those lists are edited as copies and handed
 * back when their order has changed.
 */
#include "course/CourseFolder.h"

#include <algorithm>
#include <vector>

#include "engine/platform/FileUtils.h"

using engine::FileUtils;

namespace {

// Makes "a" and "a/" compare equal; an empty name becomes "/".
std::string withSlash(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// The list with `folder` first and no other entry naming the same folder; false when it was
// first already.
bool moveToFront(std::vector<std::string>& list, const std::string& folder) {
    const std::string key = withSlash(folder);
    if (!list.empty() && withSlash(list.front()) == key) return false;
    // Older entries go before the new one is inserted, so repeated calls do not lengthen the list.
    list.erase(std::remove_if(list.begin(), list.end(), [&key](const std::string& entry) { return withSlash(entry) == key; }),
               list.end());
    list.insert(list.begin(), folder);
    return true;
}

}  // namespace

bool CourseFolder::isPlainName(const std::string& name) {
    if (name.empty() || name == ".") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    // Two dots in a row are refused anywhere, so "a..b" fails as well as "..", while "a.b" passes.
    return name.find("..") == std::string::npos;
}

std::string CourseFolder::path(int courseId, bool trailingSlash) {
    std::string folder = FileUtils::getInstance()->getWritablePath() + "course/base/" + std::to_string(courseId);
    return trailingSlash ? folder + "/" : folder;
}

bool CourseFolder::isDownloaded(int courseId) {
    return FileUtils::getInstance()->isDirectoryExist(path(courseId, false));
}

void CourseFolder::putInFront(const std::string& folder, bool resolutionOrder) {
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    // The search paths are updated even when the resolution order is to be left alone.
    if (moveToFront(paths, folder)) files->setSearchPaths(paths);
    if (!resolutionOrder) return;
    std::vector<std::string> order = files->getSearchResolutionsOrder();
    // The default entry "" stays last whatever is put in front.
    order.erase(std::remove(order.begin(), order.end(), std::string()), order.end());
    if (moveToFront(order, folder)) files->setSearchResolutionsOrder(order);
}

/*
 * Loads plist stores and moves a file that does not read whole to a free numbered name beside it.
 * readStore does the work for both public readers: it takes the bytes from FileUtils, lets Plist
 * fill the container, and on damage calls keepAside before anything is written back. keptAside
 * goes the other way, recognising in a folder listing the names that asideName builds, so the two
 * must change together.
 */
#include "engine/platform/StoredFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

namespace engine {

namespace {

// The n-th name a copy of `path` can take: n = 1 is "<path>.unreadable".
std::string asideName(const std::string& path, int n) {
    if (n == 1) return path + StoredFile::kAsideSuffix;
    return path + "." + std::to_string(n) + StoredFile::kAsideSuffix;
}

bool taken(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link also counts as a taken name.
    return ::lstat(path.c_str(), &st) == 0;
}

template <typename Root>
Root readStore(const std::string& path) {
    Root out;
    FileUtils* files = FileUtils::getInstance();
    const FileUtils::Data data = files->getDataFromFile(path);
    if (data.empty()) return out;
    switch (Plist::read(reinterpret_cast<const char*>(data.data()), data.size(), out)) {
    case Plist::Reading::Whole: break;
    case Plist::Reading::Unreadable: StoredFile::keepAside(path); break;
    case Plist::Reading::Damaged:
        // An empty name means the damaged file is still at `path`, and writing now would destroy
        // its only copy. The entries that did read are returned either way.
        if (!StoredFile::keepAside(path, "some entries do not read; keeping the others").empty()) {
            // Root is known at compile time, and only the matching writer is compiled; a plain if
            // would need both calls to accept `out`.
            if constexpr (std::is_same_v<Root, ValueMap>) {
                files->writeValueMapToFile(out, path);
            } else {
                files->writeValueVectorToFile(out, path);
            }
        }
        break;
    }
    return out;
}

}  // namespace

std::string StoredFile::keepAside(const std::string& path, const std::string& why) {
    // Copies are counted, never replaced; main thread, so nobody takes a name between the look
    // and the rename.
    int n = 1;
    while (taken(asideName(path, n))) ++n;
    const std::string aside = asideName(path, n);
    if (!FileUtils::getInstance()->renameFile(path, aside)) {
        log("%s cannot be kept aside: %s", path.c_str(), why.c_str());
        return std::string();
    }
    log("%s kept as %s: %s", path.c_str(), aside.c_str(), why.c_str());
    return aside;
}

std::vector<std::string> StoredFile::keptAside(const std::string& path) {
    std::vector<std::pair<long, std::string>> copies;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string suffix = kAsideSuffix;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be opened gives an empty list, and a
    // failed step ends the loop with the copies found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // The length test comes first, so the prefix and suffix cannot overlap and the
        // subtractions cannot wrap.
        if (entry.size() < name.size() + suffix.size() || entry.compare(0, name.size(), name) != 0 ||
            entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        // Between the name and the suffix: nothing, or "." and a number of 2 or more.
        const std::string middle = entry.substr(name.size(), entry.size() - name.size() - suffix.size());
        long n = 1;
        if (!middle.empty()) {
            // At most nine digits follow the dot, so stol cannot overflow. For "a.plist",
            // "a.plist.3.unreadable" gives n = 3, while "a.plist.old.unreadable" is skipped.
            if (middle.size() < 2 || middle.size() > 10 || middle[0] != '.' ||
                middle.find_first_not_of("0123456789", 1) != std::string::npos) {
                continue;
            }
            n = std::stol(middle.substr(1));
            if (n < 2) continue;
        }
        copies.emplace_back(n, folder + entry);
    }
    // Pairs compare by number first, so copy 10 comes after copy 2, which sorting by name would
    // reverse.
    std::sort(copies.begin(), copies.end());
    std::vector<std::string> out;
    for (auto& copy : copies) out.push_back(std::move(copy.second));
    return out;
}

void StoredFile::removeKeptAside(const std::string& path) {
    // The listing is complete before the first removal, so no entry disappears under an open
    // directory iterator.
    for (const std::string& copy : keptAside(path)) FileUtils::getInstance()->removeFile(copy);
}

ValueMap StoredFile::readValueMap(const std::string& path) { return readStore<ValueMap>(path); }

ValueVector StoredFile::readValueVector(const std::string& path) { return readStore<ValueVector>(path); }

}  // namespace engine

/*
 * Finds files by name, reads them, and writes them so that a failed write keeps the old content. A
 * relative name is tried under each search path and then the resource root, each combined with the
 * resolution folders, and the answer is cached, misses included. Changes to the search settings
 * empty the cache, and writes, removals and renames made here drop the entries they may affect.
 * One mutex guards the settings and the cache; methods ending in Locked expect it to be held, and
 * it must not be taken twice.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Plist.h"
#include "engine/platform/WholeFileReader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty path stays empty, so it adds nothing when joined: "hd" gives "hd/", while "" does not
// turn into the file system root.
std::string withSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string currentFolder() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string("./") : withSlash(cwd.string());
}

std::string defaultWritablePath() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return withSlash((tmp / "orrin" / "writable").string());
}

constexpr size_t kMaxCachedNames = 16384;

// Closes the descriptor on every way out of the reading function.
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

// The whole file into a buffer of exactly its size (see WholeFileReader).
template <typename Buffer>
bool readWhole(const std::string& path, Buffer& out) {
    // Emptied before the checks, so a path that can't be opened leaves no earlier content behind.
    out.clear();
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    FileCloser closer{fd};
    // Asked of the open descriptor rather than the path, so type and size belong to the file being
    // read even if the name is replaced meanwhile.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return WholeFileReader::read(fd, static_cast<size_t>(st.st_size), out);
}

std::string baseName(const std::string& path) {
    size_t at = path.find_last_of('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

// One write may take only part of the data: of 100 bytes it may accept 60, and the next round
// offers the other 40. An interrupted call is repeated; other errors end the loop with false.
bool writeAll(int fd, const unsigned char* p, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = currentFolder();
    searchPaths_.clear();
    // The empty entry stands for the folder itself. One is present at all times, or files outside
    // the resolution folders would not be found.
    resolutionOrder_ = {""};
    writablePath_.clear();
    forgetAllLocked();
}

void FileUtils::setResourceRoot(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (path.empty()) {
        resourceRoot_ = currentFolder();
    } else {
        // Resolved names are absolute, so that reading them never resolves them again.
        std::error_code ec;
        // Normalising works on the text alone: "/data/../res" becomes "/data/../res" without the
        // detour, that is "/res", and then gets its slash.
        fs::path absolute = fs::absolute(path, ec).lexically_normal();
        resourceRoot_ = withSlash(ec ? path : absolute.string());
    }
    forgetAllLocked();
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = paths;
    forgetAllLocked();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Duplicates are kept: putting a folder in front again must make it win again.
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), path);
    forgetAllLocked();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    std::lock_guard<std::mutex> lock(mutex_);
    resolutionOrder_ = order;
    if (std::find(resolutionOrder_.begin(), resolutionOrder_.end(), "") == resolutionOrder_.end()) {
        resolutionOrder_.push_back("");
    }
    forgetAllLocked();
}

// Needs no check for the empty entry, since inserting can't remove the one already there.
void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    resolutionOrder_.insert(front ? resolutionOrder_.begin() : resolutionOrder_.end(), order);
    forgetAllLocked();
}

std::vector<std::string> FileUtils::getSearchResolutionsOrder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resolutionOrder_;
}

std::string FileUtils::searchRoot(const std::string& searchPath) const {
    if (isAbsolutePath(searchPath)) return withSlash(searchPath);
    return resourceRoot_ + withSlash(searchPath);
}

// The caller holds the mutex. Search paths are the outer loop, so an earlier path wins over a
// better resolution in a later one. With paths "a" and "b" and orders "hd" and "", the name
// "x.png" is tried as a/hd/x.png, a/x.png, b/hd/x.png, b/x.png, hd/x.png and x.png under the
// resource root. Returns an empty string when none exists.
std::string FileUtils::resolveLocked(const std::string& filename, bool wantDirectory) const {
    auto exists = wantDirectory ? isDirectory : isRegularFile;
    std::vector<std::string> roots;
    roots.reserve(searchPaths_.size() + 1);
    for (const auto& path : searchPaths_) roots.push_back(searchRoot(path));
    roots.push_back(resourceRoot_);
    for (const auto& root : roots) {
        for (const auto& order : resolutionOrder_) {
            std::string candidate = root + withSlash(order) + filename;
            if (exists(candidate)) return candidate;
        }
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    // Absolute names come back unchecked and uncached, so a result here does not prove that the
    // file exists.
    if (isAbsolutePath(filename)) return filename;
    std::lock_guard<std::mutex> lock(mutex_);
    auto cached = fullPathCache_.find(filename);
    if (cached != fullPathCache_.end()) return cached->second;
    std::string full = resolveLocked(filename, false);
    // Names asked for once are mostly asked for again; a flood of one-off names only costs a restart.
    if (fullPathCache_.size() >= kMaxCachedNames) fullPathCache_.clear();
    // An empty result is stored too, so repeated questions about a missing file cost no disk
    // access. A file created by other means stays unseen until the cache is purged or a change
    // drops the entry.
    fullPathCache_.emplace(filename, full);
    return full;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    forgetAllLocked();
}

void FileUtils::forgetAllLocked() const {
    // Clearing an empty map still wipes its buckets: a run of changes should not pay for that.
    if (!fullPathCache_.empty()) fullPathCache_.clear();
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

// A file at `path` can only move the names that end in its file name: those that were missing,
// that resolved to it, or that resolved to a later candidate it now comes before. A folder can
// move anything below it.
void FileUtils::forgetChanged(const std::string& path, bool folder) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (folder) {
        forgetAllLocked();
        return;
    }
    const std::string name = baseName(path);
    for (auto it = fullPathCache_.begin(); it != fullPathCache_.end();) {
        const std::string& cachedName = it->first;
        // Matches the file name only as a whole last part: for "a.png", the cached name "ui/a.png"
        // matches but "ba.png" does not, as no slash comes before the match.
        const bool sameFileName = cachedName.size() >= name.size() &&
                                  cachedName.compare(cachedName.size() - name.size(), name.size(), name) == 0 &&
                                  (cachedName.size() == name.size() || cachedName[cachedName.size() - name.size() - 1] == '/');
        it = sameFileName || it->second == path ? fullPathCache_.erase(it) : std::next(it);
    }
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

// Drops the entry only if it still holds the path that failed, because another thread may have
// resolved the name afresh in between. True tells the caller that a new lookup is worthwhile.
bool FileUtils::forgetStale(const std::string& filename, const std::string& full) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto cached = fullPathCache_.find(filename);
    if (cached == fullPathCache_.end() || cached->second != full) return false;
    fullPathCache_.erase(cached);
    generation_.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

// The open itself checks that a cached path still exists. If reading fails, the entry is dropped
// and the name resolved once more, which finds a copy further down the search order. There is a
// single retry, and none for absolute names or names that resolved to nothing.
template <typename Buffer>
bool FileUtils::readByName(const std::string& filename, Buffer& out) const {
    std::string full = fullPathForFilename(filename);
    if (readWhole(full, out)) return true;
    if (full.empty() || isAbsolutePath(filename) || !forgetStale(filename, full)) return false;
    full = fullPathForFilename(filename);
    return readWhole(full, out);
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool FileUtils::isFileExist(const std::string& filename) const {
    if (isAbsolutePath(filename)) return isRegularFile(filename);
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return isDirectory(dirPath);
    // Folder lookups bypass the cache, whose entries stand for regular files only.
    std::lock_guard<std::mutex> lock(mutex_);
    return !resolveLocked(dirPath, true).empty();
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    std::error_code ec;
    fs::create_directories(dirPath, ec);
    // The answer comes from the disk, because create_directories also returns false when the
    // folder was there already.
    return isDirectory(dirPath);
}

bool FileUtils::removeFile(const std::string& filePath) const {
    std::error_code ec;
    // Links are not followed: a link to a folder is removed as a link and the folder stays.
    auto status = fs::symlink_status(filePath, ec);
    if (ec || fs::is_directory(status)) return false;
    bool removed = fs::remove(filePath, ec) && !ec;
    if (removed) forgetChanged(filePath, false);
    return removed;
}

bool FileUtils::removeDirectory(const std::string& dirPath) const {
    if (!isDirectory(dirPath)) return false;
    std::error_code ec;
    fs::remove_all(dirPath, ec);
    // Done even after an error, since part of the tree may be gone by then.
    forgetChanged(dirPath, true);
    return !ec;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) const {
    if (oldPath.empty() || newPath.empty()) return false;
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0) return false;
    // Either may be a folder, which moves everything below it.
    forgetChanged(newPath, true);
    return true;
}

// Returns the size in bytes, or -1 for a missing file or anything that isn't a regular file.
long FileUtils::getFileSize(const std::string& filename) const {
    auto sizeOf = [](const std::string& full) -> long {
        struct stat st;
        if (full.empty() || ::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        return static_cast<long>(st.st_size);
    };
    std::string full = fullPathForFilename(filename);
    long size = sizeOf(full);
    // The stat is the existence check of a cached path, as an open is for reads.
    if (size < 0 && !full.empty() && !isAbsolutePath(filename) && forgetStale(filename, full)) {
        size = sizeOf(fullPathForFilename(filename));
    }
    return size;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> out;
    // The lock is needed only to resolve a relative name and is released before the folder is
    // read.
    std::string dir = isAbsolutePath(dirPath) ? dirPath : [&] {
        std::lock_guard<std::mutex> lock(mutex_);
        return resolveLocked(dirPath, true);
    }();
    if (dir.empty()) return out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string path = withSlash(dir) + it->path().filename().string();
        // The trailing slash lets callers tell folders from files without asking the disk again.
        if (isDirectory(path)) path += '/';
        out.push_back(std::move(path));
    }
    // Directory iteration has no fixed order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string out;
    readByName(filename, out);
    return out;
}

FileUtils::Data FileUtils::getDataFromFile(const std::string& filename) const {
    Data out;
    readByName(filename, out);
    return out;
}

// The reading happens right here on the calling thread; only the callback is put off to the main
// thread. Without a callback nothing is read.
void FileUtils::getStringFromFile(const std::string& filename, std::function<void(std::string)> callback) const {
    if (!callback) return;
    std::string text = getStringFromFile(filename);
    Director::getInstance()->postToMainThread(
        [callback = std::move(callback), text = std::move(text)]() mutable { callback(std::move(text)); });
}

void FileUtils::getDataFromFile(const std::string& filename, std::function<void(Data)> callback) const {
    if (!callback) return;
    Data data = getDataFromFile(filename);
    Director::getInstance()->postToMainThread(
        [callback = std::move(callback), data = std::move(data)]() mutable { callback(std::move(data)); });
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

// Writes a temporary file beside the target and renames it over the target, so a reader sees
// either the old content or the new, never a half-written file. The target's folder must exist
// already. A zero size is allowed, also with a null pointer, and gives an empty file.
bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& fullPath) const {
    if (fullPath.empty() || fullPath.back() == '/' || (size > 0 && !data)) return false;
    std::string temp = fullPath + kWriteTempMark + "XXXXXX";
    // mkstemp replaces the six X characters in place, so temp holds the real name afterwards.
    // Being in the same folder keeps the rename within one file system.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        log("FileUtils: cannot write %s", fullPath.c_str());
        return false;
    }
    ::fchmod(fd, 0644);
    // The content is forced to disk before the rename; otherwise a power cut could leave the new
    // name on a file with missing data.
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
    // The close comes first in the condition so that it runs even after a failed write, and its
    // own error counts as a failure too.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), fullPath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        log("FileUtils: writing %s failed, the old file is kept", fullPath.c_str());
        return false;
    }
    // The name may have been cached as missing, or as a file in a later folder that this one now
    // precedes.
    forgetChanged(fullPath, false);
    // The rename lives in the folder: without this a power cut can still bring the old file back.
    syncFolderOf(fullPath);
    return true;
}

bool FileUtils::syncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // The slash is kept so that a file in the root works: "/x" gives "/", "a/b.txt" gives "a/",
    // and a bare "b.txt" gives ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Call this when no write into the folder is under way, because the temporary file of a running
// write matches as well. Subfolders are not searched.
void FileUtils::removeUnfinishedWrites(const std::string& dirPath) const {
    const size_t mark = std::strlen(kWriteTempMark);
    std::error_code ec;
    for (fs::directory_iterator it(dirPath, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // "<target>.~" and the six characters mkstemp put in.
        if (name.size() <= mark + 6 || name.compare(name.size() - 6 - mark, mark, kWriteTempMark) != 0) continue;
        // mkstemp fills in letters and digits only, so a name with anything else in those six
        // places is left alone.
        if (!std::all_of(name.end() - 6, name.end(), [](unsigned char c) { return std::isalnum(c); })) continue;
        if (!isRegularFile(it->path().string())) continue;
        log("FileUtils: removing %s, left by a write that never finished", it->path().c_str());
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

// A missing file reaches the parser as empty data, so the parser decides what comes back for it.
ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    Data data = getDataFromFile(filename);
    return getValueMapFromData(reinterpret_cast<const char*>(data.data()), data.size());
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t size) const {
    return Plist::parseValueMap(data, size);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    Data data = getDataFromFile(filename);
    return getValueVectorFromData(reinterpret_cast<const char*>(data.data()), data.size());
}

ValueVector FileUtils::getValueVectorFromData(const char* data, size_t size) const {
    return Plist::parseValueVector(data, size);
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) const {
    return writeValueMapToFile(dict, fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const {
    std::string text;
    // The file is touched only after the whole text has been produced, so a failed conversion
    // leaves the old one in place.
    return Plist::write(dict, text) && writeStringToFile(text, fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) const {
    std::string text;
    return Plist::write(vecData, text) && writeStringToFile(text, fullPath);
}

// The default folder is chosen and created on first use, so a host that sets its own path
// beforehand never causes it to be made.
std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
        std::error_code ec;
        fs::create_directories(writablePath_, ec);
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty path stays empty, which makes the next getWritablePath go back to the default.
    writablePath_ = withSlash(path);
    if (!writablePath_.empty()) {
        std::error_code ec;
        fs::create_directories(writablePath_, ec);
    }
}

}  // namespace engine

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/ReadBufferAllocator.h"

namespace engine {

// Files on disk: a resource root with ordered search paths for reading, and a writable folder.
//
// Name resolution (fullPathForFilename): an absolute name is returned as given. A relative name is
// tried under every search path in order and, inside each, under every entry of the search-resolution
// order in order; then under the resource root itself (with the same resolution entries). The first
// existing regular file wins; "" when there is none. Relative search paths lie under the resource
// root (made absolute when it is set), absolute ones are used as given; a missing trailing "/" is
// supplied.
//
// The outcome of a resolution, found or missing, is cached and trusted without asking the disk
// again. The generation counter moves, and the cache forgets what the change may have moved,
// whenever the search paths, the resolution order or the resource root change, on
// purgeCachedEntries, and on this class's own writes, renames and removals. Caches built on
// resolved names (layouts, pictures) compare the generation to know when to resolve again. A file
// made or removed behind the engine's back is noticed when a read fails to open the cached path:
// that entry is dropped and the name resolved again (the open is the existence check).
//
// Reading functions resolve their name this way. Functions that write, rename or remove take the
// path as given. Writes are atomic: the bytes go to a temporary file beside the target
// ("<target>.~" and six letters or digits), are flushed to disk, then renamed over the target, and
// the folder is synced so the rename outlives a power cut; a failed write leaves any old file whole
// and returns false.
//
// The writable path always ends with "/". By default it is "<system temp folder>/orrin/writable/",
// created when first asked for; tests and the host set their own with setWritablePath.
//
// Thread-safe; the asynchronous reads deliver their callback on the main thread.
class FileUtils {
public:
    // Files of kReadBufferMappedFrom bytes and more are read into storage of their own (see
    // ReadBufferAllocator).
    using Data = std::vector<unsigned char, ReadBufferAllocator<unsigned char>>;

    static FileUtils* getInstance();

    // Back to the start state: resource root = current folder, no search paths, resolution order
    // {""}, empty cache, default writable path.
    void reset();

    void setResourceRoot(const std::string& path);
    std::string getResourceRoot() const;  // ends with "/"

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;  // as given

    // Sub-folders tried under every search path. The default entry "" (the folder itself) is always
    // kept at the end of the list, so an empty list means {""}.
    void setSearchResolutionsOrder(const std::vector<std::string>& order);
    void addSearchResolutionsOrder(const std::string& order, bool front = false);
    std::vector<std::string> getSearchResolutionsOrder() const;

    std::string fullPathForFilename(const std::string& filename) const;
    void purgeCachedEntries();
    // Moves with every change that may move a resolution (see above); never 0.
    uint64_t getGeneration() const { return generation_.load(std::memory_order_acquire); }

    bool isAbsolutePath(const std::string& path) const;
    bool isFileExist(const std::string& filename) const;
    // A relative folder is looked up under the search paths, then the resource root.
    bool isDirectoryExist(const std::string& dirPath) const;
    // With its parents; true when the folder exists afterwards.
    bool createDirectory(const std::string& dirPath) const;
    bool removeFile(const std::string& filePath) const;
    // With all its contents; false when it is not a folder.
    bool removeDirectory(const std::string& dirPath) const;
    // Replaces an existing file at newPath.
    bool renameFile(const std::string& oldPath, const std::string& newPath) const;
    // Bytes of a file, -1 when it cannot be found.
    long getFileSize(const std::string& filename) const;
    // Full paths of a folder's entries, sorted; folders end with "/".
    std::vector<std::string> listFiles(const std::string& dirPath) const;
    // The form of a path that fopen and minizip take.
    std::string getSuitableFOpen(const std::string& path) const { return path; }

    // "" or empty data when the file cannot be read.
    std::string getStringFromFile(const std::string& filename) const;
    Data getDataFromFile(const std::string& filename) const;
    // The name is resolved and the file read at the call; the callback runs on the main thread
    // at the next Director::mainLoop, never inside this call.
    void getStringFromFile(const std::string& filename, std::function<void(std::string)> callback) const;
    void getDataFromFile(const std::string& filename, std::function<void(Data)> callback) const;

    static constexpr const char* kWriteTempMark = ".~";

    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const Data& data, const std::string& fullPath) const;
    bool writeDataToFile(const void* data, size_t size, const std::string& fullPath) const;
    // Start-up, before anything writes: removes from the folder the temporary files of writes that
    // a kill stopped before their rename (each a full-size copy).
    void removeUnfinishedWrites(const std::string& dirPath) const;
    // Makes the renames and removals in the folder holding `path` last through a power cut.
    static bool syncFolderOf(const std::string& path);

    // Plists (see Plist.h): a missing file, or one that does not read, reads as empty; bad
    // entries of one that does are left out. Stored files are read through StoredFile instead.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, size_t size) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromData(const char* data, size_t size) const;
    bool writeToFile(const ValueMap& dict, const std::string& fullPath) const;
    bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const;
    bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) const;

    std::string getWritablePath() const;
    // "" goes back to the default. The folder is created when missing.
    void setWritablePath(const std::string& path);

private:
    FileUtils();

    std::string searchRoot(const std::string& searchPath) const;
    std::string resolveLocked(const std::string& filename, bool wantDirectory) const;
    // Empties the cache and moves the generation.
    void forgetAllLocked() const;
    // Something appeared or vanished at `path`: forgets the names it may have moved.
    void forgetChanged(const std::string& path, bool folder) const;
    // Drops `filename`'s entry when it still says `full`; true when it did.
    bool forgetStale(const std::string& filename, const std::string& full) const;
    // Reads a file by name; a cached path that no longer reads is resolved once more.
    template <typename Buffer>
    bool readByName(const std::string& filename, Buffer& out) const;

    mutable std::mutex mutex_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> resolutionOrder_;
    mutable std::string writablePath_;
    // Name to full path; "" for a name known to be missing.
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
    mutable std::atomic<uint64_t> generation_{1};
};

}  // namespace engine

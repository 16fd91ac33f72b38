#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "programming/model/ArchiveDataBase.h"

// The user's saved block programs: a list in memory and its lasting copy "myArchiveData.json" in
// the writable folder, rewritten whole after every change. The list is read from the file only
// when asked (queryArchive). Main thread only; made on first use, lives until the process ends.
//
// The operations that change the file answer whether the file now holds the list, so a failed
// save can be shown as failed.
class ArchiveDataManage {
public:
    static constexpr const char* kFileName = "myArchiveData.json";

    static ArchiveDataManage* getInstance();
    virtual ~ArchiveDataManage();
    ArchiveDataManage(const ArchiveDataManage&) = delete;
    ArchiveDataManage& operator=(const ArchiveDataManage&) = delete;

    virtual std::vector<ArchiveDataBase> getArchiveData() const { return archiveList; }
    virtual void setArchiveData(const std::vector<ArchiveDataBase>& list) { archiveList = list; }
    virtual int32_t getNewId() const { return newId; }
    virtual void setNewId(int32_t id) { newId = id; }

    // Replaces the list with the file's programs; a missing or empty file gives none, and one that
    // does not read gives none and is kept aside (see StoredFile).
    void queryArchive();
    // Saves the canvas program as a new entry under `record`'s id and name. An id already in use
    // is raised until it is free, and `record` then carries the id used and the program text.
    bool insertArchive(ArchiveDataBase& record);
    // Saves the canvas program into the first entry of `record`'s id whose name or program
    // differs. Nothing to change writes nothing. When no entry has that id any more (deleted
    // meanwhile), the program is saved as a new entry with that id rather than dropped.
    bool updateArchive(const ArchiveDataBase& record);
    // Removes every entry whose id is listed; an empty list changes nothing and writes nothing.
    bool delArchive(const std::vector<int32_t>& ids);
    // Empties the list, leaves the file with zero bytes and removes the copies kept aside.
    bool clearArchive();
    // Writes the whole list to the file.
    bool updateServerArchive();

    // Members nothing calls.
    bool init() { return true; }
    void createArchiveTable() {}
    void delArchiveById(int32_t) {}
    void updateArchive2(const ArchiveDataBase&) {}
    ArchiveDataBase queryArchiveById(int32_t id) const { return ArchiveDataBase(id, std::string()); }

    // writable path + kFileName.
    static std::string archivePath();

protected:
    ArchiveDataManage() = default;

private:
    bool hasId(int32_t id) const;

    std::vector<ArchiveDataBase> archiveList;
    int32_t newId = 0;
    // The last write failed, so the file is behind the list.
    bool fileBehind_ = false;
};

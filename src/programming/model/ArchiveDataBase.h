#pragma once

#include <cstdint>
#include <string>

// One saved program: its id (the time of its first save, in seconds since 1970), the name the
// user typed and the program JSON of the canvas at the last save. Copied by value.
class ArchiveDataBase {
public:
    ArchiveDataBase() = default;
    ArchiveDataBase(int32_t id, std::string name, std::string json = std::string())
        : ArchiveID(id), ArchiveName(std::move(name)), ArchiveJSON(std::move(json)) {}
    ArchiveDataBase(const ArchiveDataBase& other) = default;
    ArchiveDataBase& operator=(const ArchiveDataBase& other) = default;

    bool operator==(const ArchiveDataBase& other) const {
        return ArchiveID == other.ArchiveID && ArchiveName == other.ArchiveName && ArchiveJSON == other.ArchiveJSON &&
               sourceStatement == other.sourceStatement;
    }

    int32_t ArchiveID = 0;
    std::string ArchiveName;
    std::string ArchiveJSON;
    // Stored and read back, never filled.
    std::string sourceStatement;
};

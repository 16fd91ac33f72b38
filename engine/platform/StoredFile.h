#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// Files the app keeps in its writable folder and reads back at start. A file that no longer reads
// whole is never written over: it is moved aside, with one log line, under a name of its own -
// "<file>.unreadable", or "<file>.<n>.unreadable" (n = 2, 3 ...) when that is taken, so a second
// damage never covers the copy of the first - and the app goes on from what could be read. A
// missing or empty file holds nothing to keep and simply reads as nothing.
class StoredFile {
public:
    static constexpr const char* kAsideSuffix = ".unreadable";

    // Moves the file at `path` aside; `why` ends the log line. Returns the name it now has, or ""
    // when it could not be moved (logged too).
    static std::string keepAside(const std::string& path,
                                 const std::string& why = "it does not read; starting without it");
    // The copies kept aside for `path`, by their number.
    static std::vector<std::string> keptAside(const std::string& path);
    // Removes them (the user asked for the data to go).
    static void removeKeptAside(const std::string& path);

    // A plist store. A file that does not read is kept aside and reads as nothing; one that holds
    // bad entries is kept aside and what did read is written back at once, so the next start finds
    // it whole.
    static ValueMap readValueMap(const std::string& path);
    static ValueVector readValueVector(const std::string& path);
};

}  // namespace engine

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sim {

// Writes small zip files for unpack tests: entries in order, names as given (a name ending in "/"
// is a folder), stored or deflated.
class ZipWriter {
public:
    struct Entry {
        std::string name;
        std::string data;
    };

    // False when the file cannot be written.
    static bool write(const std::string& path, const std::vector<Entry>& entries, bool compress = true);
    // The zip's bytes, through a temporary file.
    static std::string bytes(const std::vector<Entry>& entries, bool compress = true);
};

}  // namespace sim

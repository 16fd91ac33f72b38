/*
 * Makes a uniquely named folder under the system's temporary directory, reporting failure as an
 * empty string rather than an exception.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace testing_support {

std::string TempFolder::make(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return std::string();
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return std::string();
    return pattern + "/";
}

}  // namespace testing_support

#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

// The app server's data folder (see sim/server/README.md):
//   replies/<con>_<act>.json   the reply body for a signed API request
//   files/<path>               downloads, addressed by URL path
//   packages/<id>.zip          course packages, answered to CourseDownload/downloads
//   accounts.json              the accounts the login knows
// Nothing outside the folder is ever read.
class DataFolder {
public:
    DataFolder() = default;
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The stored reply for an action; nothing when the names are not plain or no file exists.
    std::optional<std::string> reply(const std::string& con, const std::string& act) const;
    // The file a URL path names under files/; nothing for a missing file or an escaping path.
    std::optional<std::filesystem::path> file(const std::string& urlPath) const;
    // The text of "accounts.json" (user ids to uuids), when the folder has one.
    std::optional<std::string> accounts() const;
    // The package of a course id given as decimal digits.
    std::optional<std::filesystem::path> package(const std::string& courseId) const;

    // "/a//b" -> "/a/b"; nothing when a segment is "." or "..", or the path holds a backslash or NUL.
    static std::optional<std::string> foldPath(const std::string& urlPath);

private:
    std::optional<std::filesystem::path> inside(const std::filesystem::path& folder,
                                                const std::filesystem::path& relative) const;
    // The whole text of a file inside the folder.
    std::optional<std::string> text(const std::filesystem::path& folder, const std::filesystem::path& relative) const;

    std::filesystem::path root_;
};

}  // namespace sim

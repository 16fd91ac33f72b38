/*
 * Turns names and URL paths into files under one root folder, and yields nothing for what does not
 * resolve there. The lookups that take input check it first, by character set, by folding or by
 * digits. They then go through inside(), which resolves links and wants a regular file below the
 * chosen subfolder. reply() and accounts() read that file whole, while file() and package() hand
 * back its resolved path.
 */
#include "sim/server/DataFolder.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

namespace {

bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

// Compares whole components, so "/d/files" is a prefix of "/d/files/a" but not of "/d/files2",
// which a plain string comparison would accept.
bool isPrefix(const fs::path& folder, const fs::path& path) {
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (p == path.end() || *f != *p) return false;
    }
    return true;
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

std::optional<std::string> DataFolder::foldPath(const std::string& urlPath) {
    if (urlPath.empty() || urlPath[0] != '/') return std::nullopt;
    std::string folded = "/";
    size_t start = 0;
    while (start < urlPath.size()) {
        size_t end = urlPath.find('/', start);
        if (end == std::string::npos) end = urlPath.size();
        const std::string segment = urlPath.substr(start, end - start);
        // Leading, doubled and trailing slashes give empty segments, which are dropped: "/a//b/"
        // becomes "/a/b".
        if (!segment.empty()) {
            if (segment == "." || segment == "..") return std::nullopt;
            if (segment.find('\\') != std::string::npos || segment.find('\0') != std::string::npos) return std::nullopt;
            if (folded.size() > 1) folded += '/';
            folded += segment;
        }
        start = end + 1;
    }
    return folded;
}

std::optional<fs::path> DataFolder::inside(const fs::path& folder, const fs::path& relative) const {
    // With an empty root the path below would be relative to the working directory, so a
    // default-constructed object finds nothing.
    if (root_.empty()) return std::nullopt;
    std::error_code ec;
    // The base is resolved as well, so that both sides of the prefix test have the same form. A
    // missing file passes this step and is caught by the regular-file test.
    const fs::path base = fs::weakly_canonical(root_ / folder, ec);
    if (ec) return std::nullopt;
    const fs::path target = fs::weakly_canonical(base / relative, ec);
    // A link inside the folder must not lead out of it either.
    if (ec || !isPrefix(base, target) || target == base) return std::nullopt;
    if (!fs::is_regular_file(target, ec)) return std::nullopt;
    return target;
}

std::optional<std::string> DataFolder::text(const fs::path& folder, const fs::path& relative) const {
    const auto path = inside(folder, relative);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> DataFolder::reply(const std::string& con, const std::string& act) const {
    if (!isPlainName(con) || !isPlainName(act)) return std::nullopt;
    return text("replies", con + "_" + act + ".json");
}

std::optional<std::string> DataFolder::accounts() const { return text(".", "accounts.json"); }

std::optional<fs::path> DataFolder::file(const std::string& urlPath) const {
    const auto folded = foldPath(urlPath);
    if (!folded || *folded == "/") return std::nullopt;
    // The leading slash must go: joining an absolute path to the base would replace the base.
    return inside("files", folded->substr(1));
}

std::optional<fs::path> DataFolder::package(const std::string& courseId) const {
    // The id stays text, so leading zeros count: "007" asks for 007.zip.
    if (courseId.empty() || courseId.size() > 18) return std::nullopt;
    for (char c : courseId) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return inside("packages", courseId + ".zip");
}

}  // namespace sim

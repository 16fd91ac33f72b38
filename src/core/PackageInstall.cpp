#include "core/PackageInstall.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/KelTool.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

constexpr const char* kNew = "new/";
constexpr const char* kOld = "old/";

// One install or recovery under way: whether the next step may go ahead. Once killed, nothing
// more is done.
struct Run {
    const PackageInstall::StepGate& gate;
    bool stopped = false;

    bool next() {
        if (stopped) return false;
        const PackageInstall::Step step = gate ? gate() : PackageInstall::Step::Go;
        stopped = step == PackageInstall::Step::Kill;
        return step == PackageInstall::Step::Go;
    }
    bool rename(const std::string& from, const std::string& to) {
        return next() && std::rename(from.c_str(), to.c_str()) == 0;
    }
};

// The swap a staging folder is committed to: the folder (relative to the writable folder) and the
// names of the entries that go into it.
struct Journal {
    std::string folder;
    std::vector<std::string> names;
};

bool present(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string normalFolder(const std::string& folder) {
    std::string out = fs::path(folder).lexically_normal().string();
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// A folder inside the writable one, as the journal names it: "" or "a/b/" without "..".
bool isInsideFolder(const std::string& relative) {
    if (relative.empty()) return true;
    if (relative.back() != '/' || relative[0] == '/') return false;
    for (const auto& part : fs::path(relative.substr(0, relative.size() - 1))) {
        if (!isPlainName(part.string())) return false;
    }
    return true;
}

bool writeJournal(const std::string& staging, const Journal& journal) {
    engine::ValueVector names;
    for (const std::string& name : journal.names) names.emplace_back(name);
    engine::ValueMap map;
    map["folder"] = engine::Value(journal.folder);
    map["names"] = engine::Value(std::move(names));
    return FileUtils::getInstance()->writeValueMapToFile(map, staging + PackageInstall::kJournal);
}

// False when there is no journal or it is not one this code wrote.
bool readJournal(const std::string& staging, Journal& journal) {
    const FileUtils::Data data = FileUtils::getInstance()->getDataFromFile(staging + PackageInstall::kJournal);
    engine::ValueMap map;
    if (data.empty() ||
        engine::Plist::read(reinterpret_cast<const char*>(data.data()), data.size(), map) !=
            engine::Plist::Reading::Whole) {
        return false;
    }
    auto folder = map.find("folder");
    auto names = map.find("names");
    if (folder == map.end() || folder->second.getType() != engine::Value::Type::STRING) return false;
    if (names == map.end() || names->second.getType() != engine::Value::Type::VECTOR) return false;
    journal.folder = folder->second.asString();
    if (!isInsideFolder(journal.folder)) return false;
    for (const engine::Value& name : names->second.asValueVector()) {
        if (name.getType() != engine::Value::Type::STRING || !isPlainName(name.asString())) return false;
        journal.names.push_back(name.asString());
    }
    return true;
}

std::vector<std::string> entryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

// Each installed entry aside, then the new one in, starting wherever a kill left off: an entry
// already in has nothing left in new/.
bool rollForward(Run& run, const std::string& staging, const std::string& folder, const Journal& journal) {
    for (const std::string& name : journal.names) {
        const std::string fresh = staging + kNew + name;
        const std::string aside = staging + kOld + name;
        const std::string target = folder + name;
        if (!present(fresh)) continue;
        if (present(target) && (present(aside) || !run.rename(target, aside))) return false;
        if (!run.rename(fresh, target)) return false;
    }
    return true;
}

// The old entries back in, last first; the new ones go back to new/.
bool rollBack(Run& run, const std::string& staging, const std::string& folder, const Journal& journal) {
    bool ok = true;
    for (auto it = journal.names.rbegin(); it != journal.names.rend() && !run.stopped; ++it) {
        const std::string fresh = staging + kNew + *it;
        const std::string aside = staging + kOld + *it;
        const std::string target = folder + *it;
        if (!present(fresh) && present(target) && !run.rename(target, fresh)) {
            ok = false;
            continue;
        }
        if (present(aside) && (present(target) || !run.rename(aside, target))) ok = false;
    }
    return ok && !run.stopped;
}

// The journal goes first: a staging folder without one is only ever removed. The folder of the
// staging folders goes too once it is empty; the next install makes it again.
bool removeStaging(Run& run, const std::string& staging) {
    FileUtils* files = FileUtils::getInstance();
    if (!run.next()) return false;
    files->removeFile(staging + PackageInstall::kJournal);
    if (!run.next()) return false;
    files->removeDirectory(staging);
    ::rmdir(fs::path(staging).parent_path().parent_path().c_str());
    return true;
}

}  // namespace

std::string PackageInstall::stagingRoot() {
    return normalFolder(FileUtils::getInstance()->getWritablePath()) + kStagingFolder;
}

bool PackageInstall::install(const std::string& zipPath, const std::string& folder, const StepGate& gate,
                             const std::string& under, std::string* reason) {
    FileUtils* files = FileUtils::getInstance();
    Run run{gate};
    const std::string writable = normalFolder(files->getWritablePath());
    const std::string target = normalFolder(folder);
    const std::string relative = target.compare(0, writable.size(), writable) == 0 ? target.substr(writable.size()) : "/";
    if (folder.empty() || folder.back() != '/' || !isInsideFolder(relative)) {
        engine::log("PackageInstall: %s is not inside the writable folder", folder.c_str());
        return false;
    }

    const std::string root = stagingRoot();
    if (!run.next() || !files->createDirectory(root)) return false;
    std::string made = root + "XXXXXX";
    if (!run.next() || !::mkdtemp(made.data())) return false;
    const std::string staging = made + "/";

    if (!run.next() || !KelTool::unCompressInto(zipPath, staging + kNew, under, reason)) {
        if (!run.stopped) removeStaging(run, staging);
        return false;
    }
    Journal journal{relative, entryNames(staging + kNew)};
    for (const std::string& name : journal.names) {
        // An entry over the staging folders would move them into themselves.
        if (root.compare(0, target.size() + name.size() + 1, target + name + "/") == 0) {
            engine::log("PackageInstall: %s would replace the staging folders", name.c_str());
            removeStaging(run, staging);
            return false;
        }
    }
    if (!run.next() || !files->createDirectory(staging + kOld) || !run.next() || !writeJournal(staging, journal)) {
        if (!run.stopped) removeStaging(run, staging);
        return false;
    }

    if (!rollForward(run, staging, target, journal)) {
        if (run.stopped) return false;
        engine::log("PackageInstall: cannot put %s in place, putting the old entries back", zipPath.c_str());
        // A rollback cut short keeps its journal, and start-up finishes the swap instead.
        if (rollBack(run, staging, target, journal)) removeStaging(run, staging);
        return false;
    }
    FileUtils::syncFolderOf(target);
    // Every entry is in; staging that stays is removed at the next start.
    removeStaging(run, staging);
    return !run.stopped;
}

void PackageInstall::recover(const StepGate& gate) {
    FileUtils* files = FileUtils::getInstance();
    Run run{gate};
    const std::string writable = normalFolder(files->getWritablePath());
    const std::string root = stagingRoot();
    for (const std::string& name : entryNames(root)) {
        const std::string path = root + name;
        std::error_code ec;
        if (!fs::is_directory(fs::symlink_status(path, ec))) {
            if (!run.next()) return;
            files->removeFile(path);
            continue;
        }
        const std::string staging = path + "/";
        Journal journal;
        if (readJournal(staging, journal)) {
            const std::string target = writable + journal.folder;
            engine::log("PackageInstall: finishing the install into %s", target.c_str());
            if (!rollForward(run, staging, target, journal)) {
                if (run.stopped) return;
                engine::log("PackageInstall: cannot finish it, putting the old entries back");
                if (!rollBack(run, staging, target, journal)) {
                    if (run.stopped) return;
                    engine::log("PackageInstall: cannot put them back either; trying again at the next start");
                    continue;
                }
            }
            FileUtils::syncFolderOf(target);
        } else {
            engine::log("PackageInstall: removing %s, an install cut short before its swap", path.c_str());
        }
        if (!removeStaging(run, staging)) return;
    }
    ::rmdir(root.c_str());
}

// A course package comes from the server: whatever its bytes, course 3's package either puts
// exactly its entries into "course/base/3/" or changes nothing but leaves its zip, and a tile of
// course 3 reads what is there without harm. No package touches another course's folder.
#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "course/CourseItem.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "support/CourseScratch.h"
#include "net/CourseManager.h"
#include "net/KelDownLoader.h"

namespace fs = std::filesystem;

namespace {

// Course 3 in the catalogue.
struct Scratch : CourseScratch {
    Scratch() : CourseScratch("orrin-fuzz-package") {
        CourseListInfo entry;
        entry.courseId = 3;
        entry.fillLangNames();
        CourseManager::getInstance()->setCourseListInfo({entry});
    }
};

void put(const std::string& path, const char* data, size_t size) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

// Every path under the writable folder with its bytes ("/" for a folder), but the zip.
std::map<std::string, std::string> snapshot(const std::string& writable) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(writable)) {
        const std::string name = e.path().string().substr(writable.size());
        if (name == "course/base/3.zip") continue;
        std::string& bytes = out[name];
        if (e.is_directory()) {
            bytes = "/";
        } else {
            std::ifstream in(e.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    return out;
}

// A path as the file system shows it: "3//a" and "3/./a" are "3/a".
std::string normal(const std::string& path) {
    std::string out = fs::path(path).lexically_normal().string();
    while (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

struct Closer {
    void operator()(void* zip) const { unzClose(zip); }
};

// What the zip holds, as the folder "course/base/" would show it: each entry and the folders
// leading to it.
std::map<std::string, std::string> entries(const std::string& path) {
    std::map<std::string, std::string> out;
    std::unique_ptr<void, Closer> zip(unzOpen64(path.c_str()));
    if (!zip || unzGoToFirstFile(zip.get()) != UNZ_OK) __builtin_trap();
    do {
        char name[1024];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) __builtin_trap();
        std::string entry = name;
        for (size_t at = entry.find('/'); at != std::string::npos && at + 1 < entry.size(); at = entry.find('/', at + 1)) {
            out[normal("course/base/" + entry.substr(0, at))] = "/";
        }
        if (!entry.empty() && entry.back() == '/') {
            out[normal("course/base/" + entry)] = "/";
            continue;
        }
        std::string bytes;
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK) __builtin_trap();
        char piece[8192];
        for (int n; (n = unzReadCurrentFile(zip.get(), piece, sizeof piece)) > 0;) bytes.append(piece, static_cast<size_t>(n));
        unzCloseCurrentFile(zip.get());
        out[normal("course/base/" + entry)] = bytes;
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    const std::string& writable = scratch.writable;
    std::error_code ec;
    fs::remove_all(writable, ec);
    put(writable + "course/base/2/keep.txt", "course 2", 8);
    put(writable + "course/base/3/old.txt", "old", 3);
    put(writable + "course/base/4/keep.txt", "course 4", 8);
    const std::string zip = writable + "course/base/3.zip";
    put(zip, reinterpret_cast<const char*>(data), size);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    const auto before = snapshot(writable);

    const bool ok = KelDownLoader::unpackPackage(zip, 3);
    const auto after = snapshot(writable);
    if (ok) {
        // The other courses as they were, course 3 exactly the package.
        std::map<std::string, std::string> expected;
        for (const auto& [name, bytes] : before) {
            if (name != "course/base/3" && name.rfind("course/base/3/", 0) != 0) expected[name] = bytes;
        }
        for (const auto& [name, bytes] : entries(zip)) expected[name] = bytes;
        if (after != expected) __builtin_trap();
    } else if (after != before) {
        __builtin_trap();
    }

    // Whatever is there, downloaded or the older copy, a tile reads it as downloaded.
    CourseItem* tile = CourseItem::create(3);
    if (!tile || !tile->getNodeByName("down") || tile->getNodeByName("down")->isVisible()) __builtin_trap();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    return 0;
}

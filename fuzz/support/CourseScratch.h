#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"

// What a harness over course files needs: the repository's resources and an empty writable folder
// of its own, `folder` under the temporary folder. Its name is fixed, since libFuzzer learns from
// the bytes of compared paths too; the CI fuzz check puts the temporary folder in memory. Gone
// with the harness.
struct CourseScratch {
    std::string writable;
    explicit CourseScratch(const std::string& folder)
        : writable((std::filesystem::temp_directory_path() / folder).string() + "/") {
        std::error_code ec;
        std::filesystem::remove_all(writable, ec);
        std::filesystem::create_directories(writable);
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ORRIN_SOURCE_DIR);
        files->setSearchPaths({"res"});
        files->setWritablePath(writable);
        engine::LogSink::getInstance()->toMemory(0);
    }
    ~CourseScratch() {
        std::error_code ec;
        std::filesystem::remove_all(writable, ec);
    }
    CourseScratch(const CourseScratch&) = delete;
    CourseScratch& operator=(const CourseScratch&) = delete;
};

/*
 * Gives a test its own folder on disk and points the engine's file lookup at it. The constructor
 * makes the folder, resets the engine singletons and routes texture paths through the file
 * service; the destructor undoes this. In between, put, putPng and remove change files and purge
 * the file service's cached entries, so later lookups meet the new state.
 */
#include "support/LayoutTestFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "support/EngineReset.h"

namespace fs = std::filesystem;

namespace testing_support {

LayoutTestFiles::LayoutTestFiles() {
    std::string pattern = (fs::temp_directory_path() / "orrin-layout-XXXXXX").string();
    // mkdtemp fills in the X characters inside pattern itself, so the string holds the real path
    // afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root_ = pattern + "/";
    EngineReset::run();
    engine::LayoutLoader::getInstance()->reset();
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setResourceRoot(root_);
    files->addSearchPath("res");
    engine::Director::getInstance()->getTextureCache()->setPathResolver(
        [files](const std::string& path) { return files->fullPathForFilename(path); });
}

LayoutTestFiles::~LayoutTestFiles() {
    engine::LayoutLoader::getInstance()->reset();
    EngineReset::run();
    engine::Director::getInstance()->getTextureCache()->setPathResolver(nullptr);
    engine::FileUtils::getInstance()->reset();
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ignored);
}

std::string LayoutTestFiles::put(const std::string& relativePath, const std::string& text) const {
    std::string path = root_ + relativePath;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    engine::FileUtils::getInstance()->purgeCachedEntries();
    return path;
}

std::string LayoutTestFiles::putPng(const std::string& relativePath, int width, int height) const {
    // The explicit length 16 keeps the embedded zero bytes: 8 of signature, 4 of chunk length (13)
    // and 4 of type.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int v : {width, height}) {
        // PNG stores sizes high byte first, so 300 becomes 00 00 01 2c.
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xff));
    }
    png.append("\x08\x06\0\0\0", 5);
    return put(relativePath, png);
}

bool LayoutTestFiles::remove(const std::string& relativePath) const {
    bool removed = fs::remove(root_ + relativePath);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    return removed;
}

}  // namespace testing_support

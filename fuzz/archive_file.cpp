// "myArchiveData.json" holds the user's saved programs in the writable folder, where anything may
// have damaged it. Any bytes: what is read is written back and reads back the same, and a save
// never leaves a copy of the old file other than a whole one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "programming/model/ArchiveDataManage.h"

namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = [] {
        engine::LogSink::getInstance()->toMemory(0);
        const fs::path dir = fs::temp_directory_path() / "orrin-fuzz-archive-file";
        fs::create_directories(dir);
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
        return dir;
    }();
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(ArchiveDataManage::archivePath(), std::ios::binary);
        out << bytes;
    }

    ArchiveDataManage* archive = ArchiveDataManage::getInstance();
    archive->queryArchive();
    const std::vector<ArchiveDataBase> read = archive->getArchiveData();
    if (!archive->updateServerArchive()) __builtin_trap();
    archive->queryArchive();
    if (archive->getArchiveData() != read) __builtin_trap();

    // Whatever else the save left in the folder is the old file, byte for byte.
    const fs::path file = ArchiveDataManage::archivePath();
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path() != file && contentOf(entry.path()) != bytes) __builtin_trap();
    }
    return 0;
}

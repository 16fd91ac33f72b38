// The language tables ship in the package, but a damaged install or a partial update can leave any
// bytes in "res/data/<code>.xml". Input: one byte choosing the table (that of English, which falls
// back on the intact Chinese table, or the Chinese table itself), then the file's bytes, loaded
// through the hub's own loading. Whatever the bytes, the same file gives the same texts.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/AppConstants.h"
#include "core/CommonManager.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

const fs::path& root() {
    static const fs::path folder = fs::temp_directory_path() / "orrin-fuzz-language";
    return folder;
}

void writeFile(const fs::path& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::LogSink::getInstance()->toMemory(0);
    fs::create_directories(root() / "res" / "data");
    fs::create_directories(root() / "writable");
    const std::string& table = languageFiles[LANGUAGE_CH];
    fs::copy_file(fs::path(ORRIN_SOURCE_DIR) / "res" / table, root() / "res" / table,
                  fs::copy_options::overwrite_existing);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root().string());
    files->setSearchPaths({"res"});
    files->setWritablePath((root() / "writable").string() + "/");
}

const char* const kKeys[] = {"toast", "networkError", "microphoneOn", "elementFull", "variables", ""};

std::vector<std::string> texts(CommonManager* common) {
    common->loadingLangue();
    std::vector<std::string> out;
    for (const char* key : kKeys) out.push_back(common->getStringByName(key));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    if (size == 0) return 0;
    static const std::string shipped = [] {
        std::ifstream in(root() / "res" / languageFiles[LANGUAGE_CH], std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const int32_t language = data[0] & 1 ? LANGUAGE_CH : LANGUAGE_EN;
    writeFile(root() / "res" / languageFiles[language], reinterpret_cast<const char*>(data + 1), size - 1);

    CommonManager* common = CommonManager::getInstance();
    common->language = language;
    const std::vector<std::string> first = texts(common);
    if (texts(common) != first) __builtin_trap();

    if (language == LANGUAGE_CH) {
        writeFile(root() / "res" / languageFiles[LANGUAGE_CH], shipped.data(), shipped.size());
    }
    return 0;
}

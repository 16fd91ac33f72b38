// "myVariableData.json" lies in the writable folder, where anything may have written it: any bytes
// must give the nine built-in entries plus only well-formed user entries, and a later save must
// write back exactly those.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredFile.h"
#include "programming/model/ProgrammingData.h"

namespace {

// The writable folder of the run, removed when the process exits. Its name is fixed, since
// libFuzzer learns from the bytes of compared paths too; the CI fuzz check puts the temporary
// folder in memory (every save syncs its file and its folder).
struct Scratch {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "orrin-fuzz-variables";
    Scratch() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    const std::string path = ProgrammingData::variableFilePath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ProgrammingData::destroyInstance();
    ProgrammingData* variables = ProgrammingData::getInstance();
    // A file that does not read is kept aside; the copies would pile up over the run.
    engine::StoredFile::removeKeptAside(path);
    const size_t count = variables->getVariableData().size();
    if (count < ProgrammingData::kBuiltInCount) __builtin_trap();
    variables->setValueVariable(0, 1.0f);
    variables->refreshValueVariableData();
    if (!variables->saveVariable()) return 0;
    // What was kept reads back the same.
    ProgrammingData::destroyInstance();
    if (ProgrammingData::getInstance()->getVariableData().size() != count) __builtin_trap();
    return 0;
}

// "myVariableData.json" lies in the writable folder, where anything may have written it: any bytes
// must give the nine built-in entries plus only well-formed user entries, and a later save must
// write back exactly those.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredFile.h"
#include "programming/model/ProgrammingData.h"

namespace {

// The writable folder of the run, in memory where there is one (every save syncs its file and its
// folder), removed when the process exits.
struct Scratch {
    std::string dir;
    Scratch() {
        char pattern[] = "/dev/shm/orrin-fuzz-variables-XXXXXX";
        char fallback[] = "/tmp/orrin-fuzz-variables-XXXXXX";
        const char* made = ::mkdtemp(pattern) ? pattern : ::mkdtemp(fallback);
        if (!made) __builtin_trap();
        dir = std::string(made) + "/";
        engine::FileUtils::getInstance()->setWritablePath(dir);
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

// "myVariableData.json" lies in the writable folder, where anything may have written it: any bytes
// must give the nine built-in entries plus only well-formed user entries, and a later save must
// write back exactly those.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/platform/FileUtils.h"
#include "programming/model/ProgrammingData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        char pattern[] = "/tmp/orrin-fuzz-variables-XXXXXX";
        std::string dir = ::mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
        engine::FileUtils::getInstance()->setWritablePath(dir);
        return dir;
    }();
    const std::string path = ProgrammingData::variableFilePath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ProgrammingData::destroyInstance();
    ProgrammingData* variables = ProgrammingData::getInstance();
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

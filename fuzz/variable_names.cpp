// Variable and voice-command names come from the user: any bytes go through the name rule, then
// are added as a new entry of either type, used to rename an entry and to delete one. A refused
// name changes neither the table nor the file, and after every change the file reads back to
// exactly the entries of the table after the built-ins.
//
// Input: lines; each line's first byte picks what happens (the editor, add, rename or delete, and
// which entry), the rest is the name.
#include <cstddef>
#include <cstdint>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "programming/model/ProgrammingData.h"
#include "programming/workspace/VariableEdit.h"
#include "programming/workspace/VariableNameRule.h"
#include "programming/workspace/VoiceEditorLayer.h"

namespace {

void setUp() {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    files->setWritablePath((std::filesystem::temp_directory_path() / "orrin-fuzz-names/").string());
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
}

bool sameEntries(const std::vector<VariableData>& a, const std::vector<VariableData>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = ProgrammingData::kBuiltInCount; i < a.size(); ++i) {
        if (a[i].variableID != b[i].variableID || a[i].variableName != b[i].variableName ||
            a[i].variableType != b[i].variableType) {
            return false;
        }
    }
    return true;
}

// The table as the file gives it back.
void checkFile() {
    const std::vector<VariableData> table = ProgrammingData::getInstance()->getVariableData();
    ProgrammingData::destroyInstance();
    if (!sameEntries(table, ProgrammingData::getInstance()->getVariableData())) __builtin_trap();
}

std::string fileText() { return engine::FileUtils::getInstance()->getStringFromFile(ProgrammingData::variableFilePath()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (setUp(), true);
    (void)ready;
    std::filesystem::remove(ProgrammingData::variableFilePath());
    ProgrammingData::destroyInstance();
    VariableEdit* variables = VariableEdit::create();
    VoiceEditorLayer* voices = VoiceEditorLayer::create();
    if (!variables || !voices) return 0;
    variables->retain();
    voices->retain();

    std::stringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int count = 0; std::getline(lines, line) && count < 64; ++count) {
        if (line.empty()) continue;
        const auto op = static_cast<uint8_t>(line[0]);
        const std::string name = line.substr(1);
        ProgrammingData* table = ProgrammingData::getInstance();
        const std::vector<VariableData> before = table->getVariableData();
        VariableListEditor* editor = op & 1 ? static_cast<VariableListEditor*>(voices) : variables;
        switch ((op >> 1) % 3) {
            case 0: {
                const std::string file = fileText();
                const bool accepted = VariableNameRule::accepts(name, editor->getSetup().entryType, before);
                if (editor->addCustomVar(name) != accepted) __builtin_trap();
                if (!accepted && (!sameEntries(before, table->getVariableData()) || fileText() != file)) __builtin_trap();
                break;
            }
            default: {
                // As the editors do: only the user's own entries have rename and delete buttons.
                const size_t own = before.size() - ProgrammingData::kBuiltInCount;
                if (own == 0) break;
                VariableData entry;
                entry.variableID = before[ProgrammingData::kBuiltInCount + (op >> 3) % own].variableID;
                entry.variableName = name;
                if ((op >> 1) % 3 == 1) {
                    table->updataVariable(entry);
                } else {
                    table->deleteVariable(entry);
                }
                break;
            }
        }
        checkFile();
    }
    variables->release();
    voices->release();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    return 0;
}

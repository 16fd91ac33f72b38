#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "programming/model/VariableData.h"

namespace engine {
class Node;
}

class ArchiveDataBase;
class ElementUnit;

// The program data of block programming: the variable table (nine built-in entries, then the
// user's from "myVariableData.json" in the writable folder, then those added since start) with the
// values the variable blocks read and write while a program runs. Created on first use; lives
// until the process ends. Main thread only.
class ProgrammingData {
public:
    static constexpr const char* kVariableFile = "myVariableData.json";
    static constexpr size_t kBuiltInCount = 9;

    static ProgrammingData* getInstance();
    // Tests: drops the instance, so the next getInstance reads the file again.
    static void destroyInstance();

    ProgrammingData(const ProgrammingData&) = delete;
    ProgrammingData& operator=(const ProgrammingData&) = delete;

    virtual std::vector<VariableData> getVariableData() const { return variables_; }
    virtual void setVariableData(const std::vector<VariableData>& table) { variables_ = table; }
    virtual bool getIsMove() const { return isMove_; }
    virtual void setIsMove(bool on) { isMove_ = on; }

    // The table changes in memory in any case; false when the file could not be rewritten.
    bool addVariable(const VariableData& entry);
    // Removes the first entry with that id; rewrites the file even when none matched.
    bool deleteVariable(const VariableData& entry);
    // Renames every entry with that id, walking in order, and rewrites the file; a scan that stops
    // at an entry already of that name before renaming any writes nothing.
    bool updataVariable(const VariableData& entry);

    // The value of the first entry with that id; 0 when there is none.
    float getValueVariable(int id) const;
    // Stores the value in every entry with that id.
    void setValueVariable(int id, float value);
    // Every value back to 0.
    void refreshValueVariableData();

    // Appends the entries of the variable file; a missing or empty file adds nothing, one that
    // does not read is kept aside (see StoredFile) and adds nothing, and an element of another
    // shape is skipped.
    void queryVariable();
    // Rewrites the variable file whole (written beside it, then renamed over it) with the
    // entries after the built-ins; false when that failed.
    bool saveVariable() const;
    // The full path of the variable file.
    static std::string variableFilePath();

    // --- program JSON: the text form of the canvas program
    using ProgramWriter = rapidjson::Writer<rapidjson::StringBuffer>;
    // Deepest nesting of arrays and objects the reader takes: about a thousand blocks in one chain.
    static constexpr int kMaxProgramDepth = 2048;

    // One chain object per listed canvas block without a parent, in list order; "[]" for none.
    std::string getCruProgrammingJson();
    // The block's object, with everything below and inside it, as the next element of the array
    // the writer is in.
    void recursiveSave(ElementUnit* block, ProgramWriter& writer);
    // "Index" and the kind's parameter members.
    void saveElement(ElementUnit* block, ProgramWriter& writer);
    // Builds every chain of the text under `node`: canvas blocks registered with the editing
    // controller when `editing`, else blocks that only show. Text that is not a JSON array, nests
    // too deep, or holds an entry of the wrong shape builds nothing for that text or entry.
    void jsonLoadingByData(const std::string& text, engine::Node* node, bool editing);
    // A new block without a kind, added to `node` (and listed when editing).
    ElementUnit* createElement(engine::Node* node, bool editing);
    // Builds `block` from the array's block object, then its children under `node`, each child's
    // own tree before it is attached.
    void recursiveLoading(const rapidjson::Value& array, ElementUnit* block, engine::Node* node, bool editing);
    // Applies the kind's parameter members to a block already built as that kind.
    void loadingElement(ElementUnit* block, const rapidjson::Value& object);
    // The block object an array member holds when it is one the reader takes, else null.
    static const rapidjson::Value* blockObjectOf(const rapidjson::Value& array);

    // Members nothing calls.
    // The canvas program into "myProgrammingData.json" of the writable folder.
    bool logicSave();
    // The program file `name` of the writable folder, when it exists.
    void jsonLoading(const std::string& name, engine::Node* node, bool editing);
    // The program file at `path`, when it exists.
    void jsonLoadingByPath(const std::string& path, engine::Node* node, bool editing);
    // Saves a copy of the record as a new archive entry.
    bool archiveSave(const ArchiveDataBase& record);
    std::string logicReturn();
    void refreshTextData() {}
    bool isDownloadByServiceID(int) const { return false; }

private:
    ProgrammingData();
    virtual ~ProgrammingData();
    void addBuiltIns();

    bool logicFlag_ = false;
    std::vector<VariableData> variables_;
    std::vector<std::string> logicValues_;
    std::string logicText_;
    bool isMove_ = false;
};

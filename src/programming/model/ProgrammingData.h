#pragma once

#include <string>
#include <vector>

#include "programming/model/VariableData.h"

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
    // Renames every entry with that id, walking in order; stops without writing at the first
    // one that already has the name.
    bool updataVariable(const VariableData& entry);

    // The value of the first entry with that id; 0 when there is none.
    float getValueVariable(int id) const;
    // Stores the value in every entry with that id.
    void setValueVariable(int id, float value);
    // Every value back to 0.
    void refreshValueVariableData();

    // Appends the entries of the variable file; a missing or malformed file adds nothing, and an
    // element of another shape is skipped.
    void queryVariable();
    // Rewrites the variable file whole (written beside it, then renamed over it) with the
    // entries after the built-ins; false when that failed.
    bool saveVariable() const;
    // The full path of the variable file.
    static std::string variableFilePath();

    // Members nothing calls.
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

/*
 * Checks the table of program variables and voice texts: its built-in entries, its lookups by id,
 * and the file that keeps the user's entries. Changes go through the ProgrammingData singleton,
 * and adding, deleting or renaming writes the file, while setting a value touches memory only.
 * Tests compare the file text directly, or destroy the singleton so that the next access reads the
 * file again. Built-in entries fill the first nine places, so the first user entry is at index 9.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../ProgrammingFixture.h"
#include "core/CommonManager.h"
#include "engine/platform/FileUtils.h"
#include "programming/model/ProgrammingData.h"

namespace {

class VariablesTest : public ProgrammingFixture {
protected:
    // The instance is fetched anew on each call because restart() destroys it; a pointer kept
    // across a restart would dangle.
    static ProgrammingData* data() { return ProgrammingData::getInstance(); }
    // A second start of the app: the table is read again from the file.
    static void restart() { ProgrammingData::destroyInstance(); }
    static std::string path() { return ProgrammingData::variableFilePath(); }
    static std::string fileText() { return engine::FileUtils::getInstance()->getStringFromFile(path()); }
    static bool fileExists() { return std::filesystem::exists(path()); }
    // The text takes effect only after restart() when the table has already been loaded.
    void putFile(const std::string& text) { writeFile(path(), text); }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const VariableData& v : data()->getVariableData()) out.push_back(v.variableName);
        return out;
    }
    static std::string text(const char* key) { return CommonManager::getInstance()->getStringByName(key); }
};

TEST_F(VariablesTest, TheFirstStartHasTheNineBuiltInEntries) {
    const std::vector<VariableData> table = data()->getVariableData();
    ASSERT_EQ(table.size(), 9u);
    const std::string variables = text("variables");
    // With an empty prefix the names would be bare letters and the comparison below would still
    // pass, so the string must exist.
    ASSERT_FALSE(variables.empty());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table[i].variableID, i);
        EXPECT_EQ(table[i].variableType, 0);
        EXPECT_EQ(table[i].variableName, variables + "ABCDE"[i]);
        EXPECT_EQ(table[i].value, 0.0f);
    }
    for (int j = 0; j < 4; ++j) {
        // Voice texts number their ids from 0 again, so ids 0 to 3 each occur twice in the table
        // and only the type tells the two apart.
        EXPECT_EQ(table[5 + j].variableID, j);
        EXPECT_EQ(table[5 + j].variableType, 1);
        EXPECT_EQ(table[5 + j].variableName, text(("voiceContent" + std::to_string(j)).c_str()));
    }
    // Reading the table does not create the file.
    EXPECT_FALSE(fileExists());
}

TEST_F(VariablesTest, AddedEntriesAreWrittenAndReadBackAfterTheBuiltIns) {
    EXPECT_TRUE(data()->addVariable({1700000000, 3.5f, "speed", 0}));
    EXPECT_TRUE(data()->addVariable({1700000001, 0.0f, "向前 \"go\"", 1}));
    // The file holds id, name and type but no value, so the 3.5 is lost and reads as 0 after the
    // restart. Quotes in a name are escaped, while the Chinese characters are written as they are.
    EXPECT_EQ(fileText(),
              "{\"RootArray\":[{\"variableID\":1700000000,\"variableName\":\"speed\",\"variableType\":0},"
              "{\"variableID\":1700000001,\"variableName\":\"向前 \\\"go\\\"\",\"variableType\":1}]}");
    restart();
    const std::vector<VariableData> table = data()->getVariableData();
    ASSERT_EQ(table.size(), 11u);
    EXPECT_EQ(table[9].variableID, 1700000000);
    EXPECT_EQ(table[9].variableName, "speed");
    EXPECT_EQ(table[9].value, 0.0f);
    EXPECT_EQ(table[10].variableName, "向前 \"go\"");
    EXPECT_EQ(table[10].variableType, 1);
}

TEST_F(VariablesTest, AnEmptyTableAfterTheBuiltInsWritesAnEmptyList) {
    // No entry has id 42, but the call still saves, which gives a file for a table of built-ins
    // only.
    EXPECT_TRUE(data()->deleteVariable({42, 0, "", 0}));
    EXPECT_EQ(fileText(), "{\"RootArray\":[]}");
}

TEST_F(VariablesTest, MalformedFilesAddNothing) {
    // The cases go from text that is not JSON, through a wrong or missing RootArray, to elements
    // with a missing member or one of the wrong type. The id 7.5 is no integer, and 4294967296 is
    // 2 to the power 32, too large for a 32-bit id. The last two have sound elements but a broken
    // document around them, so nothing of them is taken.
    const char* files[] = {
        "",
        "not json",
        "[1, 2]",
        "{\"RootArray\": {}}",
        "{\"Other\": []}",
        "{\"RootArray\": [1, \"two\", null, [3]]}",
        "{\"RootArray\": [{\"variableID\": \"7\", \"variableName\": \"x\", \"variableType\": 0}]}",
        "{\"RootArray\": [{\"variableID\": 7, \"variableName\": 5, \"variableType\": 0}]}",
        "{\"RootArray\": [{\"variableID\": 7, \"variableName\": \"x\"}]}",
        "{\"RootArray\": [{\"variableID\": 7.5, \"variableName\": \"x\", \"variableType\": 0}]}",
        "{\"RootArray\": [{\"variableID\": 4294967296, \"variableName\": \"x\", \"variableType\": 0}]}",
        "{\"RootArray\": [{\"variableID\": 1, \"variableName\": \"x\", \"variableType\": 0}]",
        "{\"RootArray\": [{\"variableID\": 1, \"variableName\": \"x\", \"variableType\": 0}]} trailing",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        putFile(text);
        restart();
        EXPECT_EQ(data()->getVariableData().size(), 9u);
    }
    // Deep nesting is parsed without recursion.
    putFile("{\"RootArray\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}");
    restart();
    EXPECT_EQ(data()->getVariableData().size(), 9u);
}

// The next save once wrote over a variable file that did not read: the user's variables were gone.
TEST_F(VariablesTest, AFileThatDoesNotReadIsKeptAsideBeforeTheNextSave) {
    // The text ends before the closing bracket and brace, so even its complete first element is
    // not taken.
    const std::string cut = "{\"RootArray\": [{\"variableID\": 11, \"variableName\": \"speed\", \"variableType\": 0}";
    putFile(cut);
    restart();
    EXPECT_EQ(data()->getVariableData().size(), 9u);
    // Adding is what triggers the save. The old text must be moved to the side file first, byte
    // for byte, and the new file holds only the new entry.
    EXPECT_TRUE(data()->addVariable({12, 0, "new", 0}));
    EXPECT_EQ(fileText(), "{\"RootArray\":[{\"variableID\":12,\"variableName\":\"new\",\"variableType\":0}]}");
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path() + ".unreadable"), cut);
}

TEST_F(VariablesTest, OnlyWellFormedElementsBecomeEntries) {
    // The number and the string are skipped one by one without spoiling their neighbours. A
    // repeated id is accepted, and an unknown member is ignored.
    putFile("{\"RootArray\": [5, \"text\", {\"variableID\": 11, \"variableName\": \"n\", \"variableType\": 0},"
            " {\"variableID\": 11, \"variableName\": \"m\", \"variableType\": 1, \"extra\": true}]}");
    restart();
    const std::vector<VariableData> table = data()->getVariableData();
    ASSERT_EQ(table.size(), 11u);
    EXPECT_EQ(table[9].variableName, "n");
    EXPECT_EQ(table[10].variableName, "m");
}

TEST_F(VariablesTest, SharedIdsReadTheFirstWriteAllAndDeleteTheFirst) {
    data()->addVariable({500, 0, "first", 0});
    data()->addVariable({500, 0, "second", 0});
    data()->setValueVariable(500, 8.0f);
    EXPECT_EQ(data()->getVariableData()[9].value, 8.0f);
    EXPECT_EQ(data()->getVariableData()[10].value, 8.0f);
    // Writing by id would change both entries, so the table is copied, edited at index 9 and put
    // back. The two now hold 1 and 8, and reading 1 shows that the first match is used.
    data()->getInstance()->setVariableData([] {
        std::vector<VariableData> t = ProgrammingData::getInstance()->getVariableData();
        t[9].value = 1.0f;
        return t;
    }());
    EXPECT_EQ(data()->getValueVariable(500), 1.0f);
    // Only the first of the two goes, so "second" moves up to index 9.
    data()->deleteVariable({500, 0, "", 0});
    ASSERT_EQ(data()->getVariableData().size(), 10u);
    EXPECT_EQ(data()->getVariableData()[9].variableName, "second");
}

TEST_F(VariablesTest, BuiltInValuesAndTheStopOfARun) {
    data()->setValueVariable(2, 5.0f);
    EXPECT_EQ(data()->getValueVariable(2), 5.0f);
    // Ids 0 to 3 are shared by the voice texts, which stand later in the table.
    data()->setValueVariable(1, 4.0f);
    // Index 6 is the voice text with id 1, after five variables and the voice text with id 0; the
    // write by id reached it too.
    EXPECT_EQ(data()->getVariableData()[6].value, 4.0f);
    EXPECT_EQ(data()->getValueVariable(99), 0.0f);
    // Setting an unknown id adds no entry and raises no error.
    data()->setValueVariable(99, 1.0f);
    data()->refreshValueVariableData();
    for (const VariableData& v : data()->getVariableData()) EXPECT_EQ(v.value, 0.0f);
    EXPECT_FALSE(fileExists());
}

TEST_F(VariablesTest, RenamingWritesOnlyWhenTheNameChanges) {
    data()->addVariable({900, 0, "old", 0});
    // With the file removed, its presence after a call shows whether that call wrote.
    std::filesystem::remove(path());
    EXPECT_TRUE(data()->updataVariable({900, 0, "old", 0}));
    EXPECT_FALSE(fileExists());
    EXPECT_TRUE(data()->updataVariable({900, 0, "new", 0}));
    EXPECT_EQ(fileText(), "{\"RootArray\":[{\"variableID\":900,\"variableName\":\"new\",\"variableType\":0}]}");
    // An id nobody has still rewrites the file.
    std::filesystem::remove(path());
    data()->updataVariable({901, 0, "x", 0});
    EXPECT_TRUE(fileExists());
}

TEST_F(VariablesTest, DeletingAnUnknownIdRewritesTheSameContent) {
    data()->addVariable({77, 0, "keep", 0});
    const std::string before = fileText();
    // The file is removed so that the equal text below can only come from a new write.
    std::filesystem::remove(path());
    data()->deleteVariable({78, 0, "", 0});
    EXPECT_EQ(fileText(), before);
}

TEST_F(VariablesTest, TheBuiltInsAreNeverWrittenWhateverTheirNames) {
    // Id 0 belongs to the first variable and to the first voice text, and the rename reaches both
    // although the type given is 0. The save still leaves them out, so such a rename lasts only
    // until the table is read again.
    data()->updataVariable({0, 0, "renamed", 0});
    EXPECT_EQ(fileText(), "{\"RootArray\":[]}");
    EXPECT_EQ(names()[0], "renamed");
    EXPECT_EQ(names()[5], "renamed");
}

TEST_F(VariablesTest, AFailedWriteIsReportedAndTheChangeStaysInMemory) {
    // A writable "folder" that is a plain file takes no file at all.
    writeFile(temp_ + "plain", "x");
    // The path now leads through a plain file as if it were a folder, so opening anything below it
    // fails.
    engine::FileUtils::getInstance()->setWritablePath(temp_ + "plain/");
    EXPECT_FALSE(data()->addVariable({2, 0, "unsaved", 0}));
    // An unknown id also leads to a save, so this call reports the failure without changing the
    // table.
    EXPECT_FALSE(data()->deleteVariable({4000, 0, "", 0}));
    ASSERT_EQ(data()->getVariableData().size(), 10u);
    EXPECT_EQ(data()->getVariableData()[9].variableName, "unsaved");
}

TEST_F(VariablesTest, UnusedMembersAreHarmless) {
    // These calls need no set-up; the expected values are simply what they return on a fresh
    // instance.
    EXPECT_EQ(data()->logicReturn(), "");
    EXPECT_FALSE(data()->isDownloadByServiceID(3));
    data()->refreshTextData();
    EXPECT_FALSE(data()->getIsMove());
    data()->setIsMove(true);
    EXPECT_TRUE(data()->getIsMove());
}

}  // namespace

namespace {

// Two entries of one id from an older file: the first is renamed, the second already has the name.
// The file must hold what the table holds.
TEST_F(VariablesTest, ARenameThatStopsHalfWayIsWrittenAsTheTableHasIt) {
    data()->addVariable({900, 0, "old", 0});
    data()->addVariable({900, 0, "new", 1});
    // The first entry changes from "old" to "new", and the second already matches. The save must
    // still happen, or the file would keep "old" for the first.
    EXPECT_TRUE(data()->updataVariable({900, 0, "new", 0}));
    // Only a table read again from the file can show what was written, since the one in memory
    // already has the new name.
    ProgrammingData::destroyInstance();
    std::vector<VariableData> reread = data()->getVariableData();
    ASSERT_EQ(reread.size(), 11u);
    EXPECT_EQ(reread[9].variableName, "new");
    EXPECT_EQ(reread[10].variableName, "new");
}

}  // namespace

/*
 * Tests the store of saved programs through its file. The tests insert, update, delete or clear
 * entries, then compare the raw text or call queryArchive, which reloads the list, so that they
 * see what reached the disk and not what was still in memory. Several delete the file first:
 * whether it comes back shows if a call wrote anything. The program text comes from the current
 * canvas, so putBlock is how a test changes it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "src/programming/CanvasFixture.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/model/ProgrammingData.h"

namespace {

class ArchiveDataManageTest : public CanvasFixture {
protected:
    // The store lives for the process; the fresh writable folder has no file, so this empties it.
    void SetUp() override {
        CanvasFixture::SetUp();
        // Must follow the base SetUp, which switches to the new writable folder; before it, the
        // query would read from the old location.
        store()->queryArchive();
    }
    ArchiveDataManage* store() { return ArchiveDataManage::getInstance(); }
    // A missing file also reads as an empty string, so tests that care about the difference ask
    // fileExists.
    std::string file() const { return readFile(ArchiveDataManage::archivePath()); }
    bool fileExists() const { return std::filesystem::exists(ArchiveDataManage::archivePath()); }
    void removeFile() { std::filesystem::remove(ArchiveDataManage::archivePath()); }
    // A block with no layout file behind it is enough to give the canvas a program text.
    void putBlock() { canvasBlock(99, engine::Vec2(10, 20)); }
    // Returns the id from the record after the call, because insertArchive may change it when the
    // requested one is taken.
    int32_t insert(int32_t id, const std::string& name) {
        ArchiveDataBase record(id, name);
        EXPECT_TRUE(store()->insertArchive(record));
        return record.ArchiveID;
    }
};

TEST_F(ArchiveDataManageTest, FirstSaveWritesOneEntryCompactly) {
    store()->queryArchive();
    insert(1700000000, "Car");
    // The record carried no program; "[]" is the text of the empty canvas.
    EXPECT_EQ(file(),
              "{\"RootArray\":[{\"ArchiveID\":1700000000,\"ArchiveName\":\"Car\",\"ArchiveJSON\":\"[]\","
              "\"sourceStatement\":\"\"}]}");
    ASSERT_EQ(store()->getArchiveData().size(), 1u);
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveJSON, "[]");
}

TEST_F(ArchiveDataManageTest, UpdateWritesOnlyWhenNameOrProgramChanged) {
    insert(5, "Car");
    removeFile();
    // Nothing changed: the file is not written.
    EXPECT_TRUE(store()->updateArchive(ArchiveDataBase(5, "Car")));
    EXPECT_FALSE(fileExists());

    // A changed canvas: the entry takes the new program, the id stays.
    putBlock();
    // Taken from the same source the store uses, so the test does not depend on the format of the
    // program text.
    const std::string program = ProgrammingData::getInstance()->getCruProgrammingJson();
    EXPECT_TRUE(store()->updateArchive(ArchiveDataBase(5, "Car")));
    ASSERT_TRUE(fileExists());
    store()->queryArchive();
    ASSERT_EQ(store()->getArchiveData().size(), 1u);
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveID, 5);
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveJSON, program);

    // A rename alone is a change too.
    EXPECT_TRUE(store()->updateArchive(ArchiveDataBase(5, "Fast car")));
    store()->queryArchive();
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveName, "Fast car");
}

TEST_F(ArchiveDataManageTest, SavesInTheSameSecondGetTheirOwnIds) {
    const int32_t first = insert(100, "A");
    // 100 is taken by the first entry, so the store moves on to 101 and writes that back into the
    // record.
    const int32_t second = insert(100, "B");
    EXPECT_EQ(first, 100);
    EXPECT_EQ(second, 101);
    // Deleting one program leaves the other.
    EXPECT_TRUE(store()->delArchive({100}));
    store()->queryArchive();
    ASSERT_EQ(store()->getArchiveData().size(), 1u);
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveName, "B");
}

TEST_F(ArchiveDataManageTest, SharedIdsOfAnOlderFileKeepTheirRules) {
    // Written by hand because insertArchive would give the second entry an id of its own.
    writeFile(ArchiveDataManage::archivePath(),
              "{\"RootArray\":[{\"ArchiveID\":7,\"ArchiveName\":\"A\",\"ArchiveJSON\":\"[]\",\"sourceStatement\":\"s\"},"
              "{\"ArchiveID\":7,\"ArchiveName\":\"B\",\"ArchiveJSON\":\"[]\",\"sourceStatement\":\"\"}]}");
    store()->queryArchive();
    // The first entry that differs takes the save; its statement stays.
    EXPECT_TRUE(store()->updateArchive(ArchiveDataBase(7, "B")));
    // A copy, so the delete further down does not change it.
    auto list = store()->getArchiveData();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ArchiveName, "B");
    EXPECT_EQ(list[0].sourceStatement, "s");
    EXPECT_EQ(list[1].ArchiveName, "B");
    // A delete by id removes every entry with it.
    EXPECT_TRUE(store()->delArchive({7}));
    EXPECT_TRUE(store()->getArchiveData().empty());
    EXPECT_EQ(file(), "{\"RootArray\":[]}");
}

TEST_F(ArchiveDataManageTest, DeleteRules) {
    insert(1, "A");
    insert(2, "B");
    removeFile();
    // An empty list of ids: nothing happens.
    EXPECT_TRUE(store()->delArchive({}));
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(store()->getArchiveData().size(), 2u);
    // An unknown id still rewrites the file, unchanged.
    EXPECT_TRUE(store()->delArchive({3}));
    // The file was removed above, so two entries can only come back if the delete of id 3 wrote
    // them.
    store()->queryArchive();
    EXPECT_EQ(store()->getArchiveData().size(), 2u);
    EXPECT_TRUE(store()->delArchive({2, 1}));
    store()->queryArchive();
    EXPECT_TRUE(store()->getArchiveData().empty());
}

TEST_F(ArchiveDataManageTest, ClearLeavesAnEmptyFile) {
    insert(1, "A");
    EXPECT_TRUE(store()->clearArchive());
    ASSERT_TRUE(fileExists());
    // Clearing leaves zero bytes, unlike deleting the last entry, which leaves an empty RootArray.
    // Both read back as no programs.
    EXPECT_EQ(std::filesystem::file_size(ArchiveDataManage::archivePath()), 0u);
    store()->queryArchive();
    EXPECT_TRUE(store()->getArchiveData().empty());
}

TEST_F(ArchiveDataManageTest, TextsSurviveEscapingUnchanged) {
    // The NUL is appended as a character because a string literal converted to std::string would
    // end at it. A reader that treats the name as a C string would lose the "x".
    ArchiveDataBase record(9, std::string("Mein \"Auto\" \\ 车\n\t") + '\0' + "x");
    // The program text itself holds quotes and backslashes.
    putBlock();
    ASSERT_TRUE(store()->insertArchive(record));
    store()->queryArchive();
    ASSERT_EQ(store()->getArchiveData().size(), 1u);
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveName, record.ArchiveName);
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveJSON, ProgrammingData::getInstance()->getCruProgrammingJson());
    // Proves that the program text did contain quotes; without this, a plain "[]" would pass the
    // comparison above with no escaping involved.
    EXPECT_NE(store()->getArchiveData()[0].ArchiveJSON.find('"'), std::string::npos);
}

TEST_F(ArchiveDataManageTest, FilesOfAnotherShapeReadAsEmpty) {
    // Some of these do not parse, others parse but have no array under RootArray or hold only
    // nested arrays in it. The one cut short contains a complete entry, yet that entry is not kept
    // either: a file that fails to parse yields nothing.
    const char* const cases[] = {
        "",
        "not json",
        "[]",
        "{\"RootArray\":{}}",
        "{\"Other\":[]}",
        "{\"RootArray\":[{\"ArchiveID\":1}]",  // cut short
        "{\"RootArray\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
    };
    for (const char* text : cases) {
        writeFile(ArchiveDataManage::archivePath(), text);
        store()->queryArchive();
        EXPECT_TRUE(store()->getArchiveData().empty()) << text;
    }
}

TEST_F(ArchiveDataManageTest, EntriesOfWrongTypesTakeDefaults) {
    // Of the six entries the number, the string and the null are dropped, leaving three objects. A
    // field of the wrong type falls back alone and its valid neighbours stay: "12" is not
    // converted, 2.5 is not whole and 4294967296 is 2 to the power 32, too large for int32_t, so
    // all three ids become 0, while "N" and "[]" survive.
    writeFile(ArchiveDataManage::archivePath(),
              "{\"RootArray\":[1,\"x\",null,"
              "{\"ArchiveID\":\"12\",\"ArchiveName\":3,\"ArchiveJSON\":[\"[]\"],\"sourceStatement\":{}},"
              "{\"ArchiveID\":2.5,\"ArchiveName\":\"N\"},"
              "{\"ArchiveID\":4294967296,\"ArchiveJSON\":\"[]\"}]}");
    store()->queryArchive();
    const auto list = store()->getArchiveData();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], ArchiveDataBase(0, ""));
    EXPECT_EQ(list[1], ArchiveDataBase(0, "N"));
    EXPECT_EQ(list[2], ArchiveDataBase(0, "", "[]"));
}

TEST_F(ArchiveDataManageTest, AnUnreadableFileIsKeptAsideBeforeTheFirstRewrite) {
    writeFile(ArchiveDataManage::archivePath(), "{\"RootArray\":[{\"ArchiveID\":1,");
    store()->queryArchive();
    insert(2, "New");
    // The copy holds the broken text byte for byte, although the insert has since replaced the
    // file itself.
    EXPECT_EQ(readFile(ArchiveDataManage::archivePath() + ".unreadable"), "{\"RootArray\":[{\"ArchiveID\":1,");
    store()->queryArchive();
    ASSERT_EQ(store()->getArchiveData().size(), 1u);
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveName, "New");
}

TEST_F(ArchiveDataManageTest, ASecondUnreadableFileKeepsTheFirstCopyAndClearingRemovesBoth) {
    const std::string path = ArchiveDataManage::archivePath();
    writeFile(path, "{\"RootArray\":[{\"ArchiveID\":1,");
    store()->queryArchive();
    insert(2, "New");
    writeFile(path, "{\"RootArray\":[{\"ArchiveID\":2,");
    // No save follows before the checks, so the second copy must exist by the time this query
    // returns. It also drops "New" from memory, as the list now reflects the broken file.
    store()->queryArchive();
    EXPECT_TRUE(store()->getArchiveData().empty());
    EXPECT_EQ(readFile(path + ".unreadable"), "{\"RootArray\":[{\"ArchiveID\":1,");
    EXPECT_EQ(readFile(path + ".2.unreadable"), "{\"RootArray\":[{\"ArchiveID\":2,");
    // The account goes, and its programs with it.
    EXPECT_TRUE(store()->clearArchive());
    EXPECT_FALSE(std::filesystem::exists(path + ".unreadable"));
    EXPECT_FALSE(std::filesystem::exists(path + ".2.unreadable"));
}

TEST_F(ArchiveDataManageTest, AFailedWriteIsReportedAndMadeUpLater) {
    // A folder in the file's place makes every write fail.
    std::filesystem::create_directories(ArchiveDataManage::archivePath());
    ArchiveDataBase record(3, "Lost?");
    EXPECT_FALSE(store()->insertArchive(record));
    // The entry stays in memory although the write failed, which is what lets a later save recover
    // it.
    EXPECT_EQ(store()->getArchiveData().size(), 1u);
    // remove also deletes an empty folder, which frees the path for a real file.
    std::filesystem::remove(ArchiveDataManage::archivePath());
    // The next save brings the file up to date although nothing changed since.
    EXPECT_TRUE(store()->updateArchive(ArchiveDataBase(3, "Lost?")));
    store()->queryArchive();
    ASSERT_EQ(store()->getArchiveData().size(), 1u);
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveName, "Lost?");
}

TEST_F(ArchiveDataManageTest, SavingAProgramWhoseEntryWasDeletedStoresItAgain) {
    insert(1, "A");
    store()->delArchive({1});
    // No entry has id 1 any more, so the update adds one and keeps the id it was given.
    EXPECT_TRUE(store()->updateArchive(ArchiveDataBase(1, "A")));
    store()->queryArchive();
    ASSERT_EQ(store()->getArchiveData().size(), 1u);
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveID, 1);
    EXPECT_EQ(store()->getArchiveData()[0].ArchiveName, "A");
}

}  // namespace

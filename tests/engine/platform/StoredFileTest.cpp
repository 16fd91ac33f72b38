/*
 * Tests how a file that cannot be read is moved out of the way under a free name, how such copies
 * are listed, and how they are removed together. Each test works in its own temporary folder,
 * which is also set as the writable path, and compares the folder's real contents with the names
 * StoredFile reports.
 */
#include "engine/platform/StoredFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::StoredFile;

namespace {

class StoredFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_support::TempFolder::make("orrin-stored");
        ASSERT_FALSE(folder_.empty());
        engine::FileUtils::getInstance()->setWritablePath(folder_);
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->reset();
        fs::remove_all(folder_);
    }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next call looks at it. The name is appended directly, so folder_ has to end
    // in a separator.
    void put(const std::string& name, const std::string& text) { std::ofstream(folder_ + name) << text; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder_)) out.push_back(entry.path().filename().string());
        // directory_iterator gives entries in no fixed order.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string folder_;
};

}  // namespace

TEST_F(StoredFileTest, EachCopyTakesTheNextFreeNameAndTheyGoTogether) {
    const std::string path = folder_ + "store.xml";
    const std::string expected[] = {"store.xml.unreadable", "store.xml.2.unreadable", "store.xml.3.unreadable"};
    for (const std::string& name : expected) {
        // The text of each file is the name its copy should get, so the loop below can tell
        // whether a later copy replaced an earlier one.
        put("store.xml", name);
        EXPECT_EQ(StoredFile::keepAside(path), folder_ + name);
    }
    EXPECT_FALSE(fs::exists(path));
    // The first copy has no number and the second has 2, so a 1 or an x in that place marks a file
    // that was not made by keepAside; it must be neither listed nor removed.
    put("store.xml.1.unreadable", "not a copy");
    put("store.xml.x.unreadable", "not a copy");
    put("other.xml.unreadable", "another file's");
    // The order is that of keeping, not of the alphabet, where the unnumbered name would come
    // last.
    EXPECT_EQ(StoredFile::keptAside(path), (std::vector<std::string>{folder_ + expected[0], folder_ + expected[1],
                                                                      folder_ + expected[2]}));
    for (const std::string& name : expected) {
        std::ifstream in(folder_ + name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), name) << "never written over";
    }

    StoredFile::removeKeptAside(path);
    EXPECT_EQ(names(), (std::vector<std::string>{"other.xml.unreadable", "store.xml.1.unreadable",
                                                 "store.xml.x.unreadable"}));
}

TEST_F(StoredFileTest, AMissingFileIsNotKeptAside) {
    EXPECT_EQ(StoredFile::keepAside(folder_ + "none.xml"), "");
    EXPECT_TRUE(StoredFile::readValueMap(folder_ + "none.xml").empty());
    EXPECT_TRUE(names().empty());
}

/*
 * Checks how request paths, reply names and package names are turned into files of one data
 * folder, and that nothing outside it can be reached. Path folding is tested alone with a table of
 * cases. The fixture then builds a real folder on disk with one file of each kind, and the lookups
 * run against it. A default-constructed folder has to answer every lookup with nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim/server/DataFolder.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        top_ = testing_support::TempFolder::make("orrin_datafolder");
        // An empty top_ would make root_ the relative path "data", so setup stops before it writes
        // anything.
        ASSERT_FALSE(top_.empty());
        root_ = top_ / "data";
        write(root_ / "files/notice/n1.png", "png");
        write(root_ / "replies/LoginZan_user_login.json", "{\"error\":0}");
        write(root_ / "packages/7.zip", "zip");
        // Lies beside root_, not in it, as the target that the ".." paths and the link try to
        // reach.
        write(top_ / "secret.txt", "secret");
    }
    void TearDown() override { fs::remove_all(top_); }

    static void write(const fs::path& path, const std::string& text) {
        // An ofstream creates no folders, so the parents must exist first.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path top_;
    fs::path root_;
};

}  // namespace

TEST(DataFolderFold, FoldsSlashesAndRefusesDotSegments) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: refused
    };
    // Slash runs shrink to one and a trailing slash goes, but "/" stays. Dot segments are refused,
    // not resolved, even where "/a/./b" would stay inside.
    const Case cases[] = {
        {"/", "/"},
        {"//notice/n1.png", "/notice/n1.png"},
        {"/a//b///c", "/a/b/c"},
        {"/a/b/", "/a/b"},
        {"/../secret.txt", nullptr},
        {"/a/../../secret.txt", nullptr},
        {"/a/./b", nullptr},
        {"/a\\..\\b", nullptr},
        {"relative", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto folded = sim::DataFolder::foldPath(c.in);
        if (c.out == nullptr) {
            EXPECT_FALSE(folded.has_value()) << c.in;
        } else {
            ASSERT_TRUE(folded.has_value()) << c.in;
            EXPECT_EQ(*folded, c.out) << c.in;
        }
    }
    // The explicit length 4 keeps the NUL and the "b"; built from the bare literal, the string
    // would end at "/a".
    EXPECT_FALSE(sim::DataFolder::foldPath(std::string("/a\0b", 4)).has_value());
}

TEST_F(DataFolderTest, FindsFilesRepliesAndPackagesInsideTheFolderOnly) {
    const sim::DataFolder data(root_);
    ASSERT_TRUE(data.file("//notice/n1.png").has_value());
    EXPECT_EQ(data.file("/notice/n1.png")->filename(), "n1.png");
    EXPECT_FALSE(data.file("/notice").has_value());  // a folder is no download
    EXPECT_FALSE(data.file("/").has_value());
    EXPECT_FALSE(data.file("/../../secret.txt").has_value());

    // A link inside files/ that leads out of the folder is refused too.
    fs::create_symlink(top_ / "secret.txt", root_ / "files/link.txt");
    EXPECT_FALSE(data.file("/link.txt").has_value());

    // The two parts joined by an underscore name the file, here LoginZan_user_login.json.
    EXPECT_EQ(data.reply("LoginZan", "user_login").value_or(""), "{\"error\":0}");
    EXPECT_FALSE(data.reply("LoginZan", "other").has_value());
    EXPECT_FALSE(data.reply("..", "x").has_value());
    EXPECT_FALSE(data.reply("LoginZan/../..", "user_login").has_value());

    EXPECT_TRUE(data.package("7").has_value());
    EXPECT_FALSE(data.package("8").has_value());
    // Normalised, this name would lead to the 7.zip that exists, yet it is refused.
    EXPECT_FALSE(data.package("7/../7").has_value());
    EXPECT_FALSE(data.package("").has_value());
    EXPECT_FALSE(data.package("-7").has_value());
}

TEST(DataFolderEmpty, HasNothing) {
    const sim::DataFolder data;
    EXPECT_FALSE(data.file("/a.png").has_value());
    EXPECT_FALSE(data.reply("LoginZan", "user_login").has_value());
    EXPECT_FALSE(data.package("1").has_value());
}

/*
 * Exercises where course folders stand in the engine's search paths, the download check and the
 * file-name check. The fixture points the shared FileUtils at a fresh temporary folder with "res"
 * as its one search path and resets it afterwards, because paths put in front would otherwise
 * reach the next test. The name check touches no files, so it runs without the fixture.
 */
#include "course/CourseFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "support/TempFolder.h"

namespace {

class CourseFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing_support::TempFolder::make("orrin-folder");
        files()->reset();
        files()->setWritablePath(root_);
        files()->setSearchPaths({"res"});
    }
    void TearDown() override {
        files()->reset();
        std::filesystem::remove_all(root_);
    }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    std::string root_;
};

}  // namespace

TEST_F(CourseFolderTest, AFolderListedAlreadyMovesToTheFrontInsteadOfBeingAddedAgain) {
    const std::string one = CourseFolder::path(1, true);
    const std::string two = CourseFolder::path(2, false);
    // Opening three courses a hundred times keeps three paths, the last opened first.
    for (int round = 0; round < 100; ++round) {
        CourseFolder::putInFront(CourseFolder::path(1, round % 2 == 0), true);
        CourseFolder::putInFront(CourseFolder::path(2, true), false);
        CourseFolder::putInFront(CourseFolder::path(3, false), true);
    }
    CourseFolder::putInFront(one, true);
    CourseFolder::putInFront(two, true);
    // The rounds leave 3, 2, 1 from the front; putting 1 and then 2 in front gives 2, 1, 3. "res"
    // stays last.
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{two, one, CourseFolder::path(3, false), "res"}));
    EXPECT_EQ(files()->getSearchResolutionsOrder(),
              (std::vector<std::string>{two, one, CourseFolder::path(3, false), ""}));
}

TEST_F(CourseFolderTest, AFolderInFrontAlreadyChangesNothingAndForgetsNothing) {
    CourseFolder::putInFront(CourseFolder::path(4, true), true);
    // An unchanged generation shows that the second call, with the other form of the same path,
    // left the file utilities alone.
    const uint64_t generation = files()->getGeneration();
    CourseFolder::putInFront(CourseFolder::path(4, false), true);
    EXPECT_EQ(files()->getGeneration(), generation);
    EXPECT_EQ(files()->getSearchPaths().front(), CourseFolder::path(4, true));
}

TEST_F(CourseFolderTest, ACourseIsDownloadedExactlyWhenItsFolderExists) {
    EXPECT_FALSE(CourseFolder::isDownloaded(5));
    std::filesystem::create_directories(CourseFolder::path(5, true));
    // The folder was made through std::filesystem, unseen by the file utilities, so their cached
    // lookups are dropped before asking again.
    files()->purgeCachedEntries();
    EXPECT_TRUE(CourseFolder::isDownloaded(5));
    std::filesystem::create_directories(root_ + "course/base");
    std::ofstream(CourseFolder::path(6, false)) << "a file, not a folder";
    EXPECT_FALSE(CourseFolder::isDownloaded(6));
}

TEST(CourseFolderNames, OnlyPlainNamesStandAsOneFileName) {
    // The last name passes its length because a bare literal would end at the zero byte and read
    // as the plain name "a".
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"130101", true},   {"13010101", true}, {"a b", true},          {"", false},
        {".", false},       {"..", false},      {"a..b", false},        {"../x", false},
        {"a/b", false},     {"a\\b", false},    {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(CourseFolder::isPlainName(c.name), c.plain) << c.name;
}

#include "core/PackageInstall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/platform/FileUtils.h"
#include "support/TempFolder.h"
#include "sim/server/ZipWriter.h"

namespace fs = std::filesystem;
using sim::ZipWriter;

namespace {

// Every file and folder under a folder, by relative path: a file's bytes, "/" for a folder.
using Tree = std::map<std::string, std::string>;

class PackageInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        writable_ = testing_support::TempFolder::make("orrin-install");
        ASSERT_FALSE(writable_.empty());
        engine::FileUtils::getInstance()->setWritablePath(writable_);
        base_ = writable_ + "course/base/";
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->reset();
        fs::remove_all(writable_);
    }

    // The installed course 7 beside course 8, and the package for course 7 beside them.
    void putOldCourses(const std::vector<ZipWriter::Entry>& package) {
        std::error_code ec;
        fs::remove_all(writable_, ec);
        put("course/base/7/old.txt", "old");
        put("course/base/7/video/clip.bin", "old clip");
        put("course/base/8/keep.txt", "course 8");
        ASSERT_TRUE(ZipWriter::write(base_ + "7.zip", package));
    }

    void put(const std::string& relative, const std::string& bytes) {
        fs::create_directories(fs::path(writable_ + relative).parent_path());
        std::ofstream(writable_ + relative, std::ios::binary) << bytes;
    }

    // The writable folder without the staging folders, which must be gone once an install or a
    // recovery is over.
    Tree tree() const {
        Tree out;
        for (const auto& e : fs::recursive_directory_iterator(writable_)) {
            const std::string relative = e.path().string().substr(writable_.size());
            if (relative.rfind(".install", 0) == 0) continue;
            if (e.is_directory()) {
                out[relative] = "/";
            } else {
                std::ifstream in(e.path(), std::ios::binary);
                out[relative] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return out;
    }
    static bool stagingLeft() { return fs::exists(PackageInstall::stagingRoot()); }

    // A gate that lets `steps` steps go ahead, meets the next one with `event` and lets the rest
    // go ahead; `asked` counts the steps.
    static PackageInstall::StepGate gateAt(int steps, PackageInstall::Step event, int& asked) {
        asked = 0;
        return [steps, event, &asked] { return asked++ == steps ? event : PackageInstall::Step::Go; };
    }

    std::string writable_;
    std::string base_;
};

}  // namespace

// The installed course folder used to be removed before the new one was renamed in: a kill
// between the two left no course at all.
TEST_F(PackageInstallTest, AKillAtAnyStepLeavesTheOldCoursesOrTheNewOnesWhole) {
    const struct {
        const char* what;
        std::vector<ZipWriter::Entry> package;
    } cases[] = {
        {"one course folder", {{"7/", ""}, {"7/new.txt", "new"}, {"7/video/clip.bin", "new clip"}}},
        {"several entries", {{"7/new.txt", "new"}, {"8/keep.txt", "course 8 again"}, {"readme.txt", "r"}}},
        {"a file where the folder was", {{"7", "a file"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putOldCourses(c.package);
        const Tree before = tree();
        ASSERT_TRUE(PackageInstall::install(base_ + "7.zip", base_));
        const Tree after = tree();
        ASSERT_NE(before, after);
        EXPECT_FALSE(stagingLeft());

        bool sawOld = false;
        bool sawNew = false;
        for (int kill = 0;; ++kill) {
            SCOPED_TRACE("killed before step " + std::to_string(kill));
            putOldCourses(c.package);
            int asked = 0;
            const bool done = PackageInstall::install(base_ + "7.zip", base_, gateAt(kill, PackageInstall::Step::Kill, asked));
            if (asked <= kill) {
                EXPECT_TRUE(done);
                EXPECT_EQ(tree(), after);
                break;
            }
            // The next start, itself killed once on its way.
            int recoveryAsked = 0;
            PackageInstall::recover(gateAt(kill % 3, PackageInstall::Step::Kill, recoveryAsked));
            PackageInstall::recover();
            const Tree now = tree();
            EXPECT_TRUE(now == before || now == after);
            sawOld = sawOld || now == before;
            sawNew = sawNew || now == after;
            EXPECT_FALSE(stagingLeft());
        }
        EXPECT_TRUE(sawOld && sawNew);
    }
}

TEST_F(PackageInstallTest, AStepTheDiskRefusesLeavesTheOldCoursesOrTheNewOnesWhole) {
    const std::vector<ZipWriter::Entry> package = {{"7/new.txt", "new"}, {"8/keep.txt", "course 8 again"}};
    putOldCourses(package);
    const Tree before = tree();
    ASSERT_TRUE(PackageInstall::install(base_ + "7.zip", base_));
    const Tree after = tree();
    for (int failing = 0;; ++failing) {
        SCOPED_TRACE("step " + std::to_string(failing) + " fails");
        putOldCourses(package);
        int asked = 0;
        const bool done = PackageInstall::install(base_ + "7.zip", base_, gateAt(failing, PackageInstall::Step::Fail, asked));
        // A failed install is undone at once: the old courses are back before any restart.
        EXPECT_EQ(tree(), done ? after : before);
        PackageInstall::recover();
        EXPECT_EQ(tree(), done ? after : before);
        EXPECT_FALSE(stagingLeft());
        if (asked <= failing) break;
    }
}

TEST_F(PackageInstallTest, APackageThatDoesNotInstallLeavesTheFolderAsItWas) {
    std::string corrupted = ZipWriter::bytes({{"7/first.txt", "first entry"}, {"7/second.txt", "second entry"}}, false);
    corrupted[corrupted.find("second entry")] = 'S';
    const struct {
        const char* what;
        std::string zip;
    } cases[] = {
        {"not a zip", "{\"error\":5}"},
        {"a checksum that does not hold", corrupted},
        {"an entry leaving the folder", ZipWriter::bytes({{"7/new.txt", "new"}, {"../../evil.txt", "x"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putOldCourses({});
        put("course/base/7.zip", c.zip);
        const Tree before = tree();
        EXPECT_FALSE(PackageInstall::install(base_ + "7.zip", base_));
        EXPECT_EQ(tree(), before);
        EXPECT_FALSE(stagingLeft());
    }
}

TEST_F(PackageInstallTest, EntriesOverTheStagingFoldersAreRefused) {
    put("keep.txt", "kept");
    ASSERT_TRUE(ZipWriter::write(writable_ + "p.zip", {{"a.txt", "a"}, {".install/x", "x"}}));
    const Tree before = tree();
    EXPECT_FALSE(PackageInstall::install(writable_ + "p.zip", writable_));
    EXPECT_EQ(tree(), before);
    EXPECT_FALSE(PackageInstall::install(writable_ + "p.zip", "/tmp/"));
}

TEST_F(PackageInstallTest, StartUpRemovesStagingThatNeverReachedItsSwap) {
    putOldCourses({});
    const Tree before = tree();
    put(".install/a1b2c3/new/7/half.txt.unzip-part", "half");
    put(".install/a1b2c3/new/7/whole.txt", "whole");
    put(".install/stray", "?");
    // A journal that is not one: nothing can be finished from it.
    put(".install/d4e5f6/swap.plist", "<plist><dict><key>folder</key><string>../../</string>");
    PackageInstall::recover();
    EXPECT_EQ(tree(), before);
    EXPECT_FALSE(stagingLeft());
}

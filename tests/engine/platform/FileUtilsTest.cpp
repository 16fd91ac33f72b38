/*
 * Drives the engine's FileUtils against a real folder tree that is built afresh for each test and
 * deleted after it. FileUtils is one shared object, so the fixture resets it on both sides of a
 * test; otherwise search paths and cached lookups would leak into the next one. The tests change
 * files in two ways: through FileUtils, which keeps its lookup cache in step, and through put() or
 * std::filesystem, which it does not notice. Several checks rest on that difference, so swapping
 * one way for the other changes what a test proves.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Gives each test its own base folder with a resource root and a writable folder side by side, so
// that a full path shows at once which of the two a lookup chose.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = testing_support::TempFolder::make("orrin-files");
        ASSERT_FALSE(base_.empty());
        root_ = base_ + "root/";
        writable_ = base_ + "writable/";
        fs::create_directories(root_);
        // The reset has to come first: it puts back the default root and writable path, and would
        // undo the two calls below.
        files_->reset();
        files_->setResourceRoot(root_);
        // This also creates the writable folder, which is why only the root is made by hand above.
        files_->setWritablePath(writable_);
    }
    void TearDown() override {
        // Lets go of the paths into the tree before the tree is deleted.
        files_->reset();
        // Only the base folder itself gets its rights back here. A test that locks a folder
        // further down must unlock it before it ends, or the removal below fails.
        fs::permissions(base_, fs::perms::owner_all);
        fs::remove_all(base_);
    }

    // Writes past the engine, so neither its cache nor its generation changes. The stream is a
    // temporary that closes at the end of the statement, so the bytes can be read as soon as put()
    // returns.
    static void put(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lists one level only. Directory order is unspecified, so the names are sorted by byte value,
    // which puts capitals first: UserDefault.xml comes before folder.
    static std::vector<std::string> namesIn(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    FileUtils* files_ = FileUtils::getInstance();
    std::string base_, root_, writable_;
};

}  // namespace

TEST_F(FileUtilsTest, ResolvesThroughSearchPathsInOrderThenTheResourceRoot) {
    put(root_ + "res/music/sound_1.wav", "res");
    put(root_ + "res/csb/main.csb", "csb");
    put(root_ + "res/data/ch.xml", "res data");
    put(root_ + "data/ch.xml", "root data");
    put(root_ + "only_root.txt", "root");
    put(root_ + "course/base/shipped.txt", "relative search path");
    put(writable_ + "course/base/7/courseInfo.plist", "seven");
    put(writable_ + "course/base/8/courseInfo.plist", "eight");

    files_->addSearchPath("res");
    files_->addSearchPath("course/base");
    files_->addSearchPath(writable_);
    // The true puts this path in front of those added earlier, so it leads the list checked next.
    files_->addSearchPath(writable_ + "course/base/7", true);
    EXPECT_EQ(files_->getSearchPaths(),
              (std::vector<std::string>{writable_ + "course/base/7", "res", "course/base", writable_}));

    // Each name has a reason to be here. data/ch.xml exists under res and under the root, and res
    // wins because the root is tried last. music is a folder, which does not count as a file. An
    // absolute name comes back unchanged, whether or not such a file exists.
    const std::pair<std::string, std::string> cases[] = {
        {"music/sound_1.wav", root_ + "res/music/sound_1.wav"},
        {"res/csb/main.csb", root_ + "res/csb/main.csb"},
        {"data/ch.xml", root_ + "res/data/ch.xml"},
        {"only_root.txt", root_ + "only_root.txt"},
        {"shipped.txt", root_ + "course/base/shipped.txt"},
        {"courseInfo.plist", writable_ + "course/base/7/courseInfo.plist"},
        {"course/base/8/courseInfo.plist", writable_ + "course/base/8/courseInfo.plist"},
        {"missing.png", ""},
        {"music", ""},
        {"", ""},
        {"/absolute/never/checked.png", "/absolute/never/checked.png"},
    };
    for (const auto& [name, full] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files_->fullPathForFilename(name), full);
        // fullPathForFilename() does not check an absolute name but isFileExist() does, so the
        // absolute row has a full path and still does not exist. For a name without a full path
        // the first condition settles it, and name[0] is not looked at.
        EXPECT_EQ(files_->isFileExist(name), !full.empty() && name[0] != '/');
    }
    EXPECT_EQ(files_->getStringFromFile("courseInfo.plist"), "seven");

    // The course opened last wins, even for a name resolved before.
    files_->addSearchPath(writable_ + "course/base/8/", true);
    EXPECT_EQ(files_->getStringFromFile("courseInfo.plist"), "eight");
    // Course 7 is already in the list, behind 8 by now; adding it again has to bring it back to
    // the front.
    files_->addSearchPath(writable_ + "course/base/7/", true);
    EXPECT_EQ(files_->getStringFromFile("courseInfo.plist"), "seven");

    // Without search paths the resource root is still searched, so only names that lie directly
    // under it resolve.
    files_->setSearchPaths({});
    EXPECT_EQ(files_->fullPathForFilename("music/sound_1.wav"), "");
    EXPECT_EQ(files_->fullPathForFilename("only_root.txt"), root_ + "only_root.txt");
}

TEST_F(FileUtilsTest, CacheIsFlushedWhenTheLookupRulesChangeAndForgetsVanishedFiles) {
    put(root_ + "a.txt", "root");
    // The folder res does not exist yet. A search path may be added before its folder is there,
    // and the lookup goes on to the root.
    files_->addSearchPath("res");
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "a.txt");

    // Resolved names stay cached until something flushes them.
    put(root_ + "res/a.txt", "res");
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "a.txt");
    files_->purgeCachedEntries();
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "res/a.txt");

    put(root_ + "res/hd/a.txt", "hd");
    // The new file was made behind the cache, so finding it shows that changing the order flushes
    // the cache. The empty entry, which means no subfolder, is appended when the caller leaves it
    // out; without it files outside hd could not be found.
    files_->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(files_->getSearchResolutionsOrder(), (std::vector<std::string>{"hd", ""}));
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "res/hd/a.txt");

    files_->setSearchResolutionsOrder({});
    EXPECT_EQ(files_->getSearchResolutionsOrder(), (std::vector<std::string>{""}));
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "res/a.txt");

    files_->addSearchResolutionsOrder("hd/", true);
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "res/hd/a.txt");

    // An absolute resolution entry is joined like any other and so matches nothing.
    files_->setSearchResolutionsOrder({root_ + "res/hd/"});
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "res/a.txt");

    // Removing through the engine forgets the cached path, so the next lookup moves on to the copy
    // in the root without a purge.
    ASSERT_TRUE(files_->removeFile(root_ + "res/a.txt"));
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "a.txt");
    EXPECT_TRUE(files_->isFileExist("a.txt"));

    // Only the new search path leads to the hd copy now, so the answer cached for the root must
    // have been dropped.
    files_->setSearchPaths({"res/hd"});
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "res/hd/a.txt");
}

TEST_F(FileUtilsTest, FolderAndFileOperations) {
    files_->addSearchPath("res");
    std::string course = writable_ + "course/base/3/";
    EXPECT_TRUE(files_->createDirectory(course + "pictures/"));
    // Creating a folder that is already there counts as success.
    EXPECT_TRUE(files_->createDirectory(course));
    EXPECT_TRUE(files_->isDirectoryExist(writable_ + "course/base/3"));
    put(root_ + "res/ui/icon.png", "12345");
    // A relative folder name goes through the search paths, here to res/ui.
    EXPECT_TRUE(files_->isDirectoryExist("ui"));
    EXPECT_FALSE(files_->isDirectoryExist("ui/icon.png"));
    EXPECT_EQ(files_->getFileSize("ui/icon.png"), 5);
    EXPECT_EQ(files_->getFileSize("ui/none.png"), -1);

    ASSERT_TRUE(files_->writeStringToFile("x", course + "a.txt"));
    // Entries come back as full paths, and a folder is told from a file by its trailing slash.
    EXPECT_EQ(files_->listFiles(course), (std::vector<std::string>{course + "a.txt", course + "pictures/"}));
    // The double separator of "%s/course/..." paths works.
    EXPECT_EQ(files_->getStringFromFile(writable_ + "/course/base/3/a.txt"), "x");

    EXPECT_TRUE(files_->renameFile(course + "a.txt", course + "b.txt"));
    // The first rename took a.txt away, so there is no source left. Failures of this kind are
    // reported by the result.
    EXPECT_FALSE(files_->renameFile(course + "a.txt", course + "c.txt"));
    // removeFile() refuses a folder; removeDirectory() is the call for that, and it takes the
    // whole content along.
    EXPECT_FALSE(files_->removeFile(course + "pictures"));
    EXPECT_TRUE(files_->removeFile(course + "b.txt"));
    EXPECT_FALSE(files_->removeFile(course + "b.txt"));

    put(course + "pictures/deep/er/p.png", "p");
    EXPECT_FALSE(files_->removeDirectory(course + "missing"));
    EXPECT_TRUE(files_->removeDirectory(writable_ + "course/base/3"));
    EXPECT_FALSE(files_->isDirectoryExist(course));
    // Removing course 3 must not touch the folder it was in.
    EXPECT_TRUE(files_->isDirectoryExist(writable_ + "course/base"));

    EXPECT_EQ(files_->getStringFromFile("nothing.txt"), "");
    // The path names an existing folder, which reads as empty data just like a missing file.
    EXPECT_TRUE(files_->getDataFromFile(writable_).empty());
}

TEST_F(FileUtilsTest, WritesReplaceTheWholeFileAndLeaveNoTemporaryFile) {
    std::string target = writable_ + "myArchiveData.json";
    ASSERT_TRUE(files_->writeStringToFile(std::string(1000, 'a'), target));
    // Two bytes after a thousand: if the old file were overwritten in place without being cut, 998
    // old bytes would remain behind the new ones.
    ASSERT_TRUE(files_->writeDataToFile(FileUtils::Data{'{', '}'}, target));
    EXPECT_EQ(read(target), "{}");
    ASSERT_TRUE(files_->writeStringToFile("", target));
    EXPECT_EQ(read(target), "");
    EXPECT_EQ(namesIn(writable_), (std::vector<std::string>{"myArchiveData.json"}));
}

TEST_F(FileUtilsTest, AFailedWriteKeepsTheOldFileWhole) {
    const std::string old = "old settings";
    std::string target = writable_ + "store/UserDefault.xml";
    put(target, old);
    std::string big(64 * 1024, 'n');

    // The target is a folder: the rename fails after the bytes were written.
    fs::create_directories(writable_ + "store/folder");
    EXPECT_FALSE(files_->writeStringToFile(big, writable_ + "store/folder"));
    // The parent folder does not exist, and a write does not create it. The next path ends in a
    // slash and so names no file at all.
    EXPECT_FALSE(files_->writeStringToFile(big, writable_ + "missing/UserDefault.xml"));
    EXPECT_FALSE(files_->writeStringToFile(big, writable_ + "store/"));

    // The disk fills up half-way through the bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. 1024 bytes against the
    // 65536 of big make the write fail after a part has been written.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = files_->writeStringToFile(big, target);
    bool mapWritten = files_->writeToFile(ValueMap{{"k", Value(big)}}, target);
    // The limit holds for the whole process, so it is lifted before the checks, which may
    // themselves write output. That is why the two results are kept in variables first.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_FALSE(mapWritten);

    EXPECT_EQ(read(target), old);
    // No temporary copy may be left by any of the five failed writes.
    EXPECT_EQ(namesIn(writable_ + "store"), (std::vector<std::string>{"UserDefault.xml", "folder"}));
}

TEST_F(FileUtilsTest, AWriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    // Permission bits do not bind root, so the write would succeed there and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
    std::string target = writable_ + "store/UserDefault.xml";
    put(target, "old");
    // Reading and entering stay allowed, but no file can be created or renamed inside the folder,
    // although the old file itself is still writable.
    fs::permissions(writable_ + "store", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(files_->writeStringToFile("new", target));
    // Unlocked here because TearDown() does so for the base folder only.
    fs::permissions(writable_ + "store", fs::perms::owner_all);
    EXPECT_EQ(read(target), "old");
}

TEST_F(FileUtilsTest, CopiesLeftByKilledWritesAreRemovedAndNothingElse) {
    put(writable_ + "UserDefault.xml", "whole");
    put(writable_ + "UserDefault.xml.~a1B2c3", std::string(4096, 'c'));  // a save killed before its rename
    // Has no finished file beside it and must go all the same.
    put(writable_ + "myArchiveData.json.~ZZZZZZ", "{");
    // The mark is followed by exactly six letters or digits in the names that are removed. Here
    // there are only three, and in the next name one of the six is a hyphen.
    put(writable_ + "notes.~txt", "not a write's");
    put(writable_ + "plan.~ab-123", "not a write's");
    // The name fits but it is a folder, and folders stay. The file below fits as well but lies
    // deeper, and the clean-up does not descend.
    fs::create_directories(writable_ + "folder.~abcdef");
    put(writable_ + "course/base/1/a.~abcdef", "inside a course");
    files_->removeUnfinishedWrites(writable_);
    EXPECT_EQ(namesIn(writable_), (std::vector<std::string>{"UserDefault.xml", "course", "folder.~abcdef",
                                                            "notes.~txt", "plan.~ab-123"}));
    EXPECT_EQ(read(writable_ + "UserDefault.xml"), "whole");
    EXPECT_EQ(read(writable_ + "course/base/1/a.~abcdef"), "inside a course");
}

TEST_F(FileUtilsTest, PlistFilesRoundTripAndBrokenFilesReadAsEmpty) {
    ValueMap info{{"name", Value("Robot & <friends>")}, {"stage", Value(4)}};
    ValueVector list{Value(info), Value(ValueMap{{"isRefresh", Value(false)}})};
    ASSERT_TRUE(files_->writeToFile(info, writable_ + "courseInfo.plist"));
    ASSERT_TRUE(files_->writeValueVectorToFile(list, writable_ + "courseInfo.kel-inc"));
    files_->addSearchPath(writable_);
    EXPECT_EQ(files_->getValueMapFromFile("courseInfo.plist"), info);
    EXPECT_EQ(files_->getValueVectorFromFile("courseInfo.kel-inc"), list);
    // Each reader wants its own root kind.
    EXPECT_TRUE(files_->getValueVectorFromFile("courseInfo.plist").empty());
    EXPECT_TRUE(files_->getValueMapFromFile("missing.plist").empty());

    std::string whole = read(writable_ + "courseInfo.kel-inc");
    // The cut takes the end of the document away. Such a file yields nothing at all, rather than
    // the entries that were still complete.
    put(writable_ + "courseInfo.kel-inc", whole.substr(0, whole.size() - 20));
    EXPECT_TRUE(files_->getValueVectorFromFile("courseInfo.kel-inc").empty());
}

TEST_F(FileUtilsTest, AsyncReadsAreDeliveredOnTheMainLoopOnly) {
    put(root_ + "res/courseInfo.plist", "<plist><dict><key>name</key><string>n</string></dict></plist>");
    files_->addSearchPath("res");
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> texts;
    std::vector<size_t> sizes;
    // The callbacks write to locals of this test by reference, so they must have run before it
    // returns; the single turn of the main loop below sees to that.
    files_->getStringFromFile("courseInfo.plist", [&](std::string text) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        texts.push_back(std::move(text));
    });
    // A read that finds nothing still calls back, with empty data, so a caller waiting for the
    // answer is not left hanging.
    files_->getDataFromFile("missing.plist", [&](FileUtils::Data data) { sizes.push_back(data.size()); });
    // The name was resolved at the call: a later search-path change does not move the read.
    files_->setSearchPaths({});
    // Nothing may be delivered before the main loop turns, not even inside the call that asked for
    // it.
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(sizes.empty());

    engine::Director::getInstance()->mainLoop(1.0f / 64);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(files_->getValueMapFromData(texts[0].data(), texts[0].size()), (ValueMap{{"name", Value("n")}}));
    EXPECT_EQ(sizes, (std::vector<size_t>{0}));
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlashAndResetRestoresTheDefaults) {
    EXPECT_EQ(files_->getWritablePath(), writable_);
    files_->setWritablePath(base_ + "other");
    // The slash is added when missing, since callers build paths by appending names directly to
    // this string.
    EXPECT_EQ(files_->getWritablePath(), base_ + "other/");
    EXPECT_TRUE(fs::is_directory(base_ + "other"));

    files_->addSearchPath("res");
    files_->addSearchResolutionsOrder("hd");
    files_->reset();
    EXPECT_TRUE(files_->getSearchPaths().empty());
    EXPECT_EQ(files_->getSearchResolutionsOrder(), (std::vector<std::string>{""}));
    // The defaults are the working folder as resource root and a folder under the system's
    // temporary directory for writing, which reset() also creates.
    EXPECT_EQ(files_->getResourceRoot(), fs::current_path().string() + "/");
    std::string fallback = files_->getWritablePath();
    EXPECT_EQ(fallback, (fs::temp_directory_path() / "orrin" / "writable").string() + "/");
    EXPECT_TRUE(fs::is_directory(fallback));
}

TEST_F(FileUtilsTest, LookupsAreTrustedUntilTheEngineItselfChangesWhatTheyFound) {
    files_->addSearchPath(writable_, true);
    put(root_ + "a.txt", "root");

    // Found and missing names alike are remembered: files made behind the engine's back are not seen.
    EXPECT_EQ(files_->fullPathForFilename("b.txt"), "");
    put(root_ + "b.txt", "behind");
    EXPECT_EQ(files_->fullPathForFilename("b.txt"), "");

    // The engine's own writes, renames and removals move the generation and what they touch.
    struct Step {
        const char* what;
        std::function<bool()> change;
        std::vector<std::pair<std::string, std::string>> found;
    };
    // After the rename b.txt resolves to the copy in the root, the one that was invisible before.
    // In the folder steps the cached name lies below the folder that moves, so forgetting the
    // folder's own path alone would not be enough.
    const Step steps[] = {
        {"a write in front", [&] { return files_->writeStringToFile("w", writable_ + "b.txt"); },
         {{"b.txt", writable_ + "b.txt"}, {"a.txt", root_ + "a.txt"}}},
        {"a rename", [&] { return files_->renameFile(writable_ + "b.txt", writable_ + "c.txt"); },
         {{"b.txt", root_ + "b.txt"}, {"c.txt", writable_ + "c.txt"}}},
        {"a removal", [&] { return files_->removeFile(writable_ + "c.txt"); }, {{"c.txt", ""}}},
        {"a folder renamed in",
         [&] {
             // Staged outside every search path, so the file can only be found once the rename has
             // brought it in.
             put(base_ + "staged/pics/p.png", "p");
             return files_->renameFile(base_ + "staged/pics", writable_ + "pics");
         },
         {{"pics/p.png", writable_ + "pics/p.png"}}},
        {"a folder removed", [&] { return files_->removeDirectory(writable_ + "pics"); }, {{"pics/p.png", ""}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Without this call a stale cache entry could not show itself: the lookup after the change
        // would simply be the first one.
        for (const auto& [name, full] : step.found) files_->fullPathForFilename(name);  // cache the old answer
        const uint64_t before = files_->getGeneration();
        ASSERT_TRUE(step.change());
        EXPECT_GT(files_->getGeneration(), before);
        for (const auto& [name, full] : step.found) EXPECT_EQ(files_->fullPathForFilename(name), full) << name;
    }
}

TEST_F(FileUtilsTest, AReadThatFailsOnACachedPathResolvesTheNameAgain) {
    files_->addSearchPath("res");
    put(root_ + "res/a.txt", "res");
    put(root_ + "a.txt", "root");
    EXPECT_EQ(files_->getStringFromFile("a.txt"), "res");

    fs::remove(root_ + "res/a.txt");  // behind the engine's back
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "res/a.txt") << "trusted until an open fails";
    // Opening the cached path fails, so the name is looked up once more and the copy in the root
    // is read. The next check shows that the new answer has replaced the old one in the cache.
    EXPECT_EQ(files_->getStringFromFile("a.txt"), "root");
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "a.txt");

    fs::remove(root_ + "a.txt");
    // Now no copy is left, and the path remembered a moment ago must not be reported as existing.
    EXPECT_EQ(files_->getFileSize("a.txt"), -1);
    EXPECT_FALSE(files_->isFileExist("a.txt"));
    EXPECT_TRUE(files_->getDataFromFile("a.txt").empty());
}

TEST_F(FileUtilsTest, ReadsGiveTheWholeFileWhateverItsSize) {
    // Empty, one byte, exactly 64 KiB, one byte more, and 393223 bytes: sizes at and just past a
    // round block, where a read in pieces would most easily lose or repeat something.
    for (size_t size : {size_t(0), size_t(1), size_t(64 * 1024), size_t(64 * 1024 + 1), size_t(128 * 1024 * 3 + 7)}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        // i * 7 alone repeats every 256 bytes, which would hide swapped blocks. The second term
        // shifts the pattern by one every 4096 bytes: byte 0 is 0 and byte 4096 is 1.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
        put(root_ + "data.bin", bytes);
        EXPECT_EQ(files_->getStringFromFile(root_ + "data.bin"), bytes);
        FileUtils::Data data = files_->getDataFromFile(root_ + "data.bin");
        EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    }
    // A file that holds more than its size says (as /proc files do, or one still being written)
    // is read to its end.
    std::string status = files_->getStringFromFile("/proc/self/status");
    // Pid is not on the first line, so finding it after a line break shows that real content was
    // read although the reported size is zero.
    EXPECT_NE(status.find("\nPid:"), std::string::npos);
}

TEST_F(FileUtilsTest, AResourceRootGivenRelativelyResolvesToAbsolutePaths) {
    put(root_ + "res/a.txt", "res");
    files_->setResourceRoot(fs::relative(root_, fs::current_path()).string());
    files_->addSearchPath("res");
    // The root is stored as an absolute path with its closing slash, so full paths do not depend
    // on how it was given.
    EXPECT_EQ(files_->getResourceRoot(), root_);
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), root_ + "res/a.txt");
    EXPECT_EQ(files_->getStringFromFile("a.txt"), "res");
}

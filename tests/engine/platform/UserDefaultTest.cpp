/*
 * Tests a key-value store that lives in one plist file under the writable path. The store loads
 * the file on the first access after a reset and writes changes back, so a test plants a file or
 * sets values, calls restart() and reads again to see what really reached the disk. Besides plain
 * round trips, the tests cover damaged files, which are set aside under a free name, conversion
 * between kinds of value, a write that fails and a change of folder. The store, FileUtils and the
 * log sink are shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::UserDefault;
using engine::Value;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        writable_ = testing_support::TempFolder::make("orrin-store");
        ASSERT_FALSE(writable_.empty());
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setWritablePath(writable_);
        // Dropping what is in memory makes the next access load from the new folder, not serve
        // values left by an earlier test.
        store_->reset();
    }
    void TearDown() override {
        // Puts the log back even if a test stops while it still goes to memory.
        engine::LogSink::getInstance()->toConsole();
        store_->reset();
        FileUtils::getInstance()->reset();
        fs::remove_all(writable_);
    }

    // What a second start of the app sees.
    void restart() { store_->reset(); }

    // Writes behind the store's back. Values already loaded stay as they are until restart(), but
    // right after SetUp nothing is loaded yet and the next access reads this text.
    void putStoreFile(const std::string& text) {
        std::ofstream(writable_ + UserDefault::kFileName, std::ios::binary) << text;
    }
    // The store file, or a copy of it kept aside under the file name followed by `suffix`.
    std::string readStoreFile(const std::string& suffix = "") {
        // A file that does not exist reads as an empty string, the same as an empty file.
        std::ifstream in(writable_ + UserDefault::kFileName + suffix, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    UserDefault* store_ = UserDefault::getInstance();
    std::string writable_;
};

}  // namespace

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    EXPECT_EQ(store_->getFilePath(), writable_ + "UserDefault.xml");
    EXPECT_FALSE(store_->getBoolForKey("isShowPrivacy"));
    EXPECT_EQ(store_->getIntegerForKey("language", 2), 2);
    EXPECT_FALSE(fs::exists(store_->getFilePath())) << "reading creates no file";

    store_->setBoolForKey("isShowPrivacy", true);
    store_->setIntegerForKey("language", 3);
    // Neither 0.1f nor 1.0 / 3 is a short decimal, and both are compared exactly below, so the
    // file has to carry enough digits to restore the same bits.
    store_->setFloatForKey("volume", 0.1f);
    store_->setDoubleForKey("ratio", 1.0 / 3);
    store_->setStringForKey("nickName", "Zoë <&> 机器人");
    store_->setStringForKey("uuid", "");
    restart();

    EXPECT_TRUE(store_->getBoolForKey("isShowPrivacy"));
    EXPECT_EQ(store_->getIntegerForKey("language"), 3);
    EXPECT_EQ(store_->getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(store_->getDoubleForKey("ratio"), 1.0 / 3);
    EXPECT_EQ(store_->getStringForKey("nickName"), "Zoë <&> 机器人");
    // An empty string is a stored value, not a missing one: the key exists and the caller's
    // default is not used.
    EXPECT_TRUE(store_->hasKey("uuid"));
    EXPECT_EQ(store_->getStringForKey("uuid", "default"), "");
    EXPECT_EQ(store_->getStringForKey("unset", "default"), "default");

    // The file is a plain plist dict.
    auto stored = FileUtils::getInstance()->getValueMapFromFile(store_->getFilePath());
    EXPECT_EQ(stored.at("language"), Value(3));

    store_->deleteValueForKey("language");
    restart();
    EXPECT_FALSE(store_->hasKey("language"));
    EXPECT_EQ(store_->getIntegerForKey("language", -1), -1);
    EXPECT_TRUE(store_->getBoolForKey("isShowPrivacy"));
}

// The signed-in user, as the login stores it.
const std::string kUser = "<key>uid</key><string>42</string><key>uuid</key><string>u-42</string>"
                          "<key>uname</key><string>Ann</string><key>utype</key><integer>2</integer>";

// Damaged store files once read as empty, and the first-run keys were then written over them: the
// user was gone without a word. Now the file is kept aside whole, with one log line, the store starts
// from what still reads, and the first write makes a fresh file beside the copy.
TEST_F(UserDefaultTest, ADamagedStoreFileIsKeptAsideAndNeverWrittenOver) {
    // Put in front of each case except the binary one, so that what follows it is the sole damage.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
    const struct {
        const char* what;
        std::string text;
        // True where just one entry is bad and the user's keys around it can still be read; false
        // where the document as a whole does not parse or its root is not a single dict. The 30
        // characters kept of kUser stop inside the closing string tag after 42, and even that
        // complete-looking uid is not taken over. The binary case passes its length, 11, because a
        // zero byte would otherwise end the string.
        bool userKept;
    } cases[] = {
        {"closing tags missing", head + "<dict>" + kUser, false},
        {"cut short in a key", head + "<dict>" + kUser.substr(0, 30), false},
        {"a second root element", head + "<dict>" + kUser + "</dict><dict/></plist>", false},
        {"an array root", head + "<array><string>42</string></array></plist>", false},
        {"not text at all", std::string("\x89\x00\x17\xff binary", 11), false},
        {"one unknown element", head + "<dict>" + kUser + "<key>volume</key><loud/></dict></plist>", true},
        {"an integer out of range",
         head + "<dict>" + kUser + "<key>volume</key><integer>1" + std::string(400, '0') + "</integer></dict></plist>",
         true},
        {"a real that is no number", head + "<dict><key>volume</key><real>loud</real>" + kUser + "</dict></plist>", true},
        {"a key without its value", head + "<dict><key>volume</key>" + kUser + "</dict></plist>", true},
        {"stray text", head + "<dict>" + kUser + "volume</dict></plist>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without an empty folder, the second case would find the first copy's name taken and its
        // own copy would go to another name than the one read below.
        fs::remove_all(writable_);
        fs::create_directories(writable_);
        putStoreFile(c.text);
        restart();
        // Has to come before the first getter, since that access loads the file and writes the log
        // line.
        engine::LogSink::getInstance()->toMemory(64);
        EXPECT_EQ(store_->getStringForKey("uid"), c.userKept ? "42" : "");
        EXPECT_EQ(store_->getIntegerForKey("utype"), c.userKept ? 2 : 0);
        // The bad entry is dropped altogether and leaves no key with a default value behind.
        EXPECT_FALSE(store_->hasKey("volume"));
        const auto lines = engine::LogSink::getInstance()->lines();
        engine::LogSink::getInstance()->toConsole();
        // Three reads above, one line: the damage is reported by the load, not by each access.
        EXPECT_EQ(lines.size(), 1u) << "logged once";

        store_->setBoolForKey("phoneLanguage", true);  // the first-run write
        restart();
        EXPECT_TRUE(store_->getBoolForKey("phoneLanguage"));
        EXPECT_EQ(store_->getStringForKey("uname"), c.userKept ? "Ann" : "");
        // Compared after the write and the second start, so neither of them may alter the copy.
        EXPECT_EQ(readStoreFile(".unreadable"), c.text);
    }
}

TEST_F(UserDefaultTest, WhatStillReadsIsWrittenBackAtOnce) {
    putStoreFile("<plist><dict>" + kUser + "<key>volume</key><loud/></dict></plist>");
    // This first access sets the damaged file aside and writes the readable keys to a new one.
    EXPECT_EQ(store_->getStringForKey("uuid"), "u-42");
    // A kill before any write: the next start still finds the user, and nothing more is kept aside.
    restart();
    EXPECT_EQ(store_->getStringForKey("uuid"), "u-42");
    EXPECT_FALSE(fs::exists(store_->getFilePath() + ".2.unreadable"));
}

TEST_F(UserDefaultTest, ASecondDamageNeverCoversTheCopyOfTheFirst) {
    putStoreFile("<plist><dict>" + kUser);
    // Loads the file, which moves it aside, before the next line writes a fresh one with uid 7.
    EXPECT_FALSE(store_->hasKey("uid"));
    store_->setStringForKey("uid", "7");
    // Replaces that fresh file with one lacking its closing tags; as the unnumbered name is in
    // use, this copy must go to the one with 2.
    putStoreFile("<plist><dict><key>uid</key><string>7</string>");
    restart();
    EXPECT_FALSE(store_->hasKey("uid"));
    EXPECT_EQ(readStoreFile(".unreadable"), "<plist><dict>" + kUser);
    EXPECT_EQ(readStoreFile(".2.unreadable"), "<plist><dict><key>uid</key><string>7</string>");
}

// A file of zero bytes counts as an empty store, not as a damaged one, so no copy is made.
TEST_F(UserDefaultTest, AnEmptyStoreFileHoldsNothingToKeep) {
    putStoreFile("");
    EXPECT_FALSE(store_->hasKey("uid"));
    EXPECT_FALSE(fs::exists(store_->getFilePath() + ".unreadable"));
}

TEST_F(UserDefaultTest, StoredValuesOfAnotherKindAreConverted) {
    putStoreFile("<plist><dict>"
                 "<key>language</key><string>2</string>"
                 "<key>region</key><real>2.0</real>"
                 "<key>phoneLanguage</key><integer>1</integer>"
                 "<key>uuid</key><integer>17</integer>"
                 "</dict></plist>");
    // The getter decides the kind: the string 2 and the real 2.0 both read as the integer 2, the
    // integer 1 as true, and the integer 17 as a string.
    EXPECT_EQ(store_->getIntegerForKey("language"), 2);
    EXPECT_EQ(store_->getIntegerForKey("region"), 2);
    EXPECT_TRUE(store_->getBoolForKey("phoneLanguage"));
    EXPECT_EQ(store_->getStringForKey("uuid"), "17");
}

TEST_F(UserDefaultTest, AFailedWriteKeepsTheStoredFileAndTheValueInMemory) {
    store_->setStringForKey("uuid", "u-1");
    // By default this signal ends the process when a write passes the file size limit. Ignored, it
    // lets the write fail with an error the store can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Lowering just the soft limit allows it to be raised again afterwards. 512 bytes cannot hold
    // the 4096 characters set below.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store_->setStringForKey("nickName", std::string(4096, 'n'));
    bool flushed = store_->flush();
    // Restored before any check, because the limit holds for the whole process and would also cut
    // off test output written to a file.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(flushed);
    EXPECT_EQ(store_->getStringForKey("nickName").size(), 4096u);
    restart();
    // The earlier value is still on disk, so the failed write cannot have truncated the stored
    // file on its way.
    EXPECT_EQ(store_->getStringForKey("uuid"), "u-1");
    EXPECT_FALSE(store_->hasKey("nickName"));
}

TEST_F(UserDefaultTest, ANewWritablePathIsReadOnTheNextAccess) {
    store_->setIntegerForKey("region", 2);
    FileUtils::getInstance()->setWritablePath(writable_ + "second");
    // No restart() here: the getter itself has to notice the new path and must not answer with the
    // 2 loaded from the first folder.
    EXPECT_EQ(store_->getIntegerForKey("region"), 0);
    store_->setIntegerForKey("region", 1);
    FileUtils::getInstance()->setWritablePath(writable_);
    // Gives 2 and not 1, which shows that the write above went to the second folder alone.
    EXPECT_EQ(store_->getIntegerForKey("region"), 2);
}

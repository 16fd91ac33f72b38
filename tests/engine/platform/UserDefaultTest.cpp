#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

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
        store_->reset();
    }
    void TearDown() override {
        store_->reset();
        FileUtils::getInstance()->reset();
        fs::remove_all(writable_);
    }

    // What a second start of the app sees.
    void restart() { store_->reset(); }

    void putStoreFile(const std::string& text) {
        std::ofstream(writable_ + UserDefault::kFileName, std::ios::binary) << text;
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

TEST_F(UserDefaultTest, AMalformedStoreReadsAsEmptyAndTheNextWriteReplacesIt) {
    putStoreFile("<plist><dict><key>language</key><integer>3</integer>");
    EXPECT_EQ(store_->getIntegerForKey("language", 0), 0);
    store_->setBoolForKey("bleGuide", true);
    restart();
    EXPECT_TRUE(store_->getBoolForKey("bleGuide"));
    EXPECT_FALSE(store_->hasKey("language"));
}

TEST_F(UserDefaultTest, StoredValuesOfAnotherKindAreConverted) {
    putStoreFile("<plist><dict>"
                 "<key>language</key><string>2</string>"
                 "<key>region</key><real>2.0</real>"
                 "<key>phoneLanguage</key><integer>1</integer>"
                 "<key>uuid</key><integer>17</integer>"
                 "</dict></plist>");
    EXPECT_EQ(store_->getIntegerForKey("language"), 2);
    EXPECT_EQ(store_->getIntegerForKey("region"), 2);
    EXPECT_TRUE(store_->getBoolForKey("phoneLanguage"));
    EXPECT_EQ(store_->getStringForKey("uuid"), "17");
}

TEST_F(UserDefaultTest, AFailedWriteKeepsTheStoredFileAndTheValueInMemory) {
    store_->setStringForKey("uuid", "u-1");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store_->setStringForKey("nickName", std::string(4096, 'n'));
    bool flushed = store_->flush();
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(flushed);
    EXPECT_EQ(store_->getStringForKey("nickName").size(), 4096u);
    restart();
    EXPECT_EQ(store_->getStringForKey("uuid"), "u-1");
    EXPECT_FALSE(store_->hasKey("nickName"));
}

TEST_F(UserDefaultTest, ANewWritablePathIsReadOnTheNextAccess) {
    store_->setIntegerForKey("region", 2);
    FileUtils::getInstance()->setWritablePath(writable_ + "second");
    EXPECT_EQ(store_->getIntegerForKey("region"), 0);
    store_->setIntegerForKey("region", 1);
    FileUtils::getInstance()->setWritablePath(writable_);
    EXPECT_EQ(store_->getIntegerForKey("region"), 2);
}

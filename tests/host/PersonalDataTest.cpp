/*
 * Checks that the user's stored values are replaced by "***" in a text when they stand alone. The
 * values go into the app's shared store, whose folder is first pointed at a temporary one; the
 * store is emptied before and after, since it is a singleton that other tests in the process would
 * see.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "host/PersonalData.h"
#include "support/TempFolder.h"

using host::PersonalData;

namespace {

TEST(PersonalDataTest, StoredUserValuesAreMaskedWhereTheyStandAsWordsOfTheirOwn) {
    const std::string folder = testing_support::TempFolder::make("personal");
    ASSERT_FALSE(folder.empty());
    engine::FileUtils::getInstance()->setWritablePath(folder);
    auto* store = engine::UserDefault::getInstance();
    store->reset();
    store->setStringForKey("uid", "4242");
    store->setStringForKey("uuid", "u-7f3a");
    store->setStringForKey("uname", "Ada Lovelace");
    // An empty value would match at every position of a text, so it must mask nothing.
    store->setStringForKey("upic", "");
    store->setStringForKey("region", "Ada Lovelace's region");  // not a personal key: its own value stays
    struct Case {
        const char* text;
        const char* masked;
    };
    // The neighbours decide: 4242 inside 142420 has digits on both sides and stays, while the dot
    // in "4242.png" ends the word.
    const std::vector<Case> table = {
        {"download 4242.png started", "download ***.png started"},
        {"hello Ada Lovelace!", "hello ***!"},
        {"uuid=u-7f3a&uid=4242", "uuid=***&uid=***"},
        // Inside a longer word or number it is something else.
        {"frame 142420 and u-7f3ab", "frame 142420 and u-7f3ab"},
        {"4242 4242", "*** ***"},
    };
    for (const Case& c : table) EXPECT_EQ(PersonalData::mask(c.text), c.masked) << c.text;

    // Too short to tell from ordinary numbers.
    store->setStringForKey("uid", "42");
    EXPECT_EQ(PersonalData::mask("speed channel 42"), "speed channel 42");
    EXPECT_TRUE(PersonalData::isKey("upic"));
    EXPECT_FALSE(PersonalData::isKey("region"));
    store->reset();
    std::filesystem::remove_all(folder);
}

}  // namespace

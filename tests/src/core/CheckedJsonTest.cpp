/*
 * Feeds a JSON parser that limits nesting with texts at, below and beyond the limit, then checks
 * that a successful parse fills the caller's document.
 */
#include "core/CheckedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives exactly `depth` levels, so 16 and 17 sit on either side of a limit of 16.
std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

// Objects and lists both count as levels: the first text has three, so it passes at 3 and fails at
// 2. Siblings do not add up, and a bare number needs none.
TEST(CheckedJsonTest, TakesOneValueNoDeeperThanTheLimit) {
    struct Case {
        std::string text;
        int maxDepth;
        bool ok;
    } const cases[] = {
        {"{\"a\":[1,{\"b\":null}]}", 3, true},
        {"{\"a\":[1,{\"b\":null}]}", 2, false},
        {"[[],[],[[]]]", 3, true},
        {nested(16), 16, true},
        {nested(17), 16, false},
        {nested(300000), 16, false},
        {std::string(300000, '{'), 1000000, false},
        {"7", 0, true},
        {"", 16, false},
        {"{\"a\":1} {}", 16, false},
        {"{\"a\":}", 16, false},
        {"\xEF\xBB\xBF{\"a\":1}", 16, true},
    };
    for (const Case& c : cases) {
        rapidjson::Document document;
        // A new document is already null, so it is made an object first to prove that failure
        // clears it.
        document.SetObject();
        EXPECT_EQ(CheckedJson::parse(c.text, c.maxDepth, document), c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_TRUE(document.IsNull()) << c.text.substr(0, 40);
        }
    }
}

TEST(CheckedJsonTest, TheDocumentHoldsWhatWasRead) {
    rapidjson::Document document;
    ASSERT_TRUE(CheckedJson::parse("{\"name\":\"x\",\"list\":[1,2.5,true]}", 4, document));
    EXPECT_STREQ(document["name"].GetString(), "x");
    EXPECT_EQ(document["list"].Size(), 3u);
    EXPECT_DOUBLE_EQ(document["list"][1].GetDouble(), 2.5);
}

/*
 * Pins down which variable names the rule takes: ASCII letters and digits and the ideographs
 * U+4E00 to U+9FA5, at most 99 bytes of UTF-8, and no second use of a name within its type.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "programming/workspace/VariableNameRule.h"

namespace {

TEST(VariableNameRule, CodePointsWhateverTheLocale) {
    struct Case {
        std::string name;
        bool valid;
    };
    // Limits are tried from both sides: U+4DFF and U+9FA6 lie just outside the range, and 100
    // letters are one byte over. "a\0b" is given its length of 3, since a string built from the
    // bare literal would stop at the zero byte and be the valid name a.
    const Case cases[] = {
        {"speed", true},
        {"Motor2", true},
        {"0", true},
        {"\xE4\xB8\x80", true},                // U+4E00
        {"\xE9\xBE\xA5", true},                // U+9FA5
        {"\xE9\xAB\x98\xE5\xBA\xA6x1", true},  // CJK and ASCII mixed
        {"", false},
        {"two words", false},
        {"snake_case", false},
        {"dot.", false},
        {"\xE4\xB7\xBF", false},      // U+4DFF
        {"\xE9\xBE\xA6", false},      // U+9FA6
        {"\xC3\xA9", false},          // é
        {"\xF0\x9F\x98\x80", false},  // an emoji
        {"\xE4\xB8", false},          // cut short
        {"\xE4\xB8\x80\x80", false},  // a stray continuation byte
        {"\xE0\x80\x80", false},      // overlong
        {"\xFF", false},
        {std::string("a\0b", 3), false},
        {std::string(99, 'a'), true},
        {std::string(100, 'a'), false},
        {std::string(5000, 'a'), false},
    };
    for (const char* locale : {"C", "C.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        for (const Case& c : cases) EXPECT_EQ(VariableNameRule::isValid(c.name), c.valid) << locale << " " << c.name;
    }
    // The locale belongs to the whole process, so it goes back to C for the tests that follow.
    std::setlocale(LC_ALL, "C");
    // 33 ideographs are 99 bytes, 34 are 102.
    std::string ideographs;
    for (int i = 0; i < 33; ++i) ideographs += "\xE4\xB8\x80";
    EXPECT_TRUE(VariableNameRule::isValid(ideographs));
    EXPECT_FALSE(VariableNameRule::isValid(ideographs + "\xE4\xB8\x80"));
}

TEST(VariableNameRule, ADuplicateIsRefusedOnlyWithinItsType) {
    const std::vector<VariableData> table = {{0, 0, "VariableA", 0}, {0, 0, "forward", 1}, {1700000000, 0, "speed", 0}};
    EXPECT_FALSE(VariableNameRule::accepts("VariableA", 0, table));
    EXPECT_FALSE(VariableNameRule::accepts("speed", 0, table));
    EXPECT_TRUE(VariableNameRule::accepts("speed", 1, table));
    EXPECT_FALSE(VariableNameRule::accepts("forward", 1, table));
    EXPECT_TRUE(VariableNameRule::accepts("forward", 0, table));
    // Case counts: Speed can stand beside speed in type 0.
    EXPECT_TRUE(VariableNameRule::accepts("Speed", 0, table));
    // Type 1 holds no such name, so the refusal shows that accepts applies the spelling rule too.
    EXPECT_FALSE(VariableNameRule::accepts("bad name", 1, table));
}

}  // namespace

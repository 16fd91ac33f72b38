/*
 * Pins down how single reply members turn into C++ values. The first two cases feed raw characters
 * to the text-to-number parsers; the rest go through a parsed JSON document and the member lookups
 * built for it. The common rule is that unusable input gives a default, an empty string or zero,
 * rather than an error.
 */
#include "net/ReplyField.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Parse errors are not reported here, so a typo in a literal shows up only through the checks that
// follow.
rapidjson::Document parse(const char* json) {
    rapidjson::Document d;
    d.Parse(json);
    return d;
}

}  // namespace

// Leading whitespace and one sign are accepted, then digits up to the first other character. "12a"
// gives 12, while "--7" and "- 3" have no digit straight after the sign and give 0. Values outside
// int are clamped, so 99999999999 becomes INT_MAX.
TEST(ReplyFieldTest, DecimalTextReadsLeadingInteger) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},           {" 12", 12},          {"12a", 12},     {"a12", 0},       {"", 0},
        {"-7", -7},           {"+7", 7},            {"--7", 0},      {"01", 1},        {"\t\n3", 3},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"3.9", 3},           {"- 3", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplyField::parseDecimal(c.text, std::strlen(c.text)), c.value) << '"' << c.text << '"';
    }
}

// An exponent without digits is dropped, so "1e+" reads as 1. "0x10" stops at the x and gives 0,
// and the words inf and nan are not numbers.
TEST(ReplyFieldTest, FractionTextReadsLeadingNumberAsFloat) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {
        {"1.5", 1.5f}, {"1.1", static_cast<float>(1.1)}, {" 2", 2.0f}, {"-0.25x", -0.25f}, {"1e2", 100.0f},
        {"1e", 1.0f},  {"1e+", 1.0f}, {".5", 0.5f},     {"5.", 5.0f},  {".", 0.0f},        {"", 0.0f},
        {"abc", 0.0f}, {"inf", 0.0f}, {"nan", 0.0f},    {"0x10", 0.0f}, {"+3.0", 3.0f},    {"1.2.3", 1.2f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplyField::parseFraction(c.text, std::strlen(c.text)), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(ReplyField::parseFraction("1e400", 5), std::numeric_limits<float>::infinity());
    // This value fits a double but not a float, so the overflow arises in the narrowing.
    EXPECT_EQ(ReplyField::parseFraction("-1e50", 5), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(ReplyField::parseFraction("1e-400", 6), 0.0f);
}

TEST(ReplyFieldTest, MembersOfAnotherKindReadAsDefault) {
    auto d = parse(R"({"s":"x","n":5,"d":"12","a":[1],"o":{},"z":null,"big":5000000000})");
    EXPECT_EQ(ReplyField::text(d, "s"), "x");
    EXPECT_EQ(ReplyField::text(d, "n"), "");
    EXPECT_EQ(ReplyField::text(d, "missing"), "");
    EXPECT_EQ(ReplyField::decimalText(d, "d"), 12);
    EXPECT_EQ(ReplyField::decimalText(d, "n"), 0);  // a JSON number is not a decimal text
    EXPECT_EQ(ReplyField::fractionText(d, "a"), 0.0f);
    bool found = true;
    EXPECT_EQ(ReplyField::integer(d, "n", &found), 5);
    EXPECT_TRUE(found);
    // The flag still holds true from the read before, so the false below shows that a failed read
    // writes it.
    EXPECT_EQ(ReplyField::integer(d, "d", &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(ReplyField::integer(d, "big", &found), 0);
    EXPECT_FALSE(found);
    // A member holding null is present: the lookup gives a pointer to a null value, not a null
    // pointer.
    EXPECT_EQ(ReplyField::member(d, "z")->IsNull(), true);
}

TEST(ReplyFieldTest, NonObjectHasNoMembers) {
    auto d = parse(R"([1,2])");
    EXPECT_EQ(ReplyField::member(d, "0"), nullptr);
    EXPECT_EQ(ReplyField::text(d, "x"), "");
}

TEST(ReplyFieldTest, FirstMemberOfANameCountsAndNulBytesStay) {
    auto d = parse("{\"k\":\"a\\u0000b\",\"k\":\"second\"}");
    // The explicit length keeps all three bytes; a plain literal would end at the NUL and compare
    // as "a".
    EXPECT_EQ(ReplyField::text(d, "k"), std::string("a\0b", 3));
}

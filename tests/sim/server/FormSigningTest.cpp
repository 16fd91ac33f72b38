#include <gtest/gtest.h>

#include "sim/server/FormSigning.h"

namespace {

const char kSuffix[] = "ABCDEFG";
const char kMarks[] = "!*~";  // stand for "=", "+", "/"

}  // namespace

TEST(FormSigning, AuthCodeIsMd5OfTheFourPartsJoined) {
    // Digests computed independently of this code.
    EXPECT_EQ(sim::FormSigning::authCode("NoticeZan", "zan_notice", "1700000000", kSuffix),
              "3c327d5ce08cf78430f5efdf7ce6164f");
    EXPECT_EQ(sim::FormSigning::authCode("LoginZan", "user_login", "1700000000", kSuffix),
              "8873b8d30c8fa90260c1638198397434");
    EXPECT_EQ(sim::FormSigning::authCode("", "", "", ""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(FormSigning, DecodeFieldUndoesTheAppsFieldEncoding) {
    struct Case {
        const char* encoded;
        const char* plain;
    };
    // Base64 "YWJj" (4 letters interleaved), "NDI=" and "MQ==" (marks for "="),
    // "YT8/" and "YT8/Pj4+Pj4+" (marks for "/" and "+", 7 letters then the rest), UTF-8 text.
    const Case cases[] = {
        {"YAWBJCjD", "abc"},
        {"NADBIC!D", "42"},
        {"MAQB!C!D", "1"},
        {"YATB8C~D", "a?\?"},
        {"YATB8C~DPEjF4G*Pj4*", "a?\?>>>>>>"},
        {"QAWB5CuDIEFFNGtaXRoPz4*", "Ann Smith?>>"},
        {"5AbBCCPD5EpFiGO", "\xe5\xb0\x8f\xe6\x98\x8e"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto decoded = sim::FormSigning::decodeField(c.encoded, kSuffix, kMarks);
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(*decoded, c.plain) << c.encoded;
    }
}

TEST(FormSigning, DecodeFieldRefusesTextNotEncodedWithThisSuffix) {
    const char* const bad[] = {
        "YXWBJCjD",  // a wrong interleaved letter
        "YWJj",      // plain Base64, no letters
        "YAWBJCj",   // cut short
        "Y?W?J?j?",  // not the suffix
        "#AWBJCjD",  // letters right, the rest not Base64
    };
    for (const char* text : bad) {
        EXPECT_FALSE(sim::FormSigning::decodeField(text, kSuffix, kMarks).has_value()) << text;
    }
    EXPECT_FALSE(sim::FormSigning::decodeField("YAWBJCjD", kSuffix, "!*").has_value());
}

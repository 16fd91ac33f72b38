#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Base64.h"

namespace {

struct Vector {
    const char* plain;
    const char* encoded;
};

// RFC 4648, section 10.
const Vector kRfc4648[] = {
    {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

}  // namespace

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
    for (const auto& v : kRfc4648) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(engine::Base64::encode(std::string(v.plain)), v.encoded);
        std::string out = "stale";
        ASSERT_TRUE(engine::Base64::decode(v.encoded, out));
        EXPECT_EQ(out, v.plain);
    }
}

TEST(Base64, RoundTripsEveryByteValueAndLargeInput) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    std::string encoded = engine::Base64::encode(bytes);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    std::string back;
    ASSERT_TRUE(engine::Base64::decode(encoded, back));
    EXPECT_EQ(back, bytes);

    // Longer than one internal piece, so the pieces must join without padding in between.
    std::string big(5 * 1024 * 1024 + 1, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + 7);
    std::string bigEncoded = engine::Base64::encode(big);
    EXPECT_EQ(bigEncoded.size(), (big.size() + 2) / 3 * 4);
    ASSERT_TRUE(engine::Base64::decode(bigEncoded, back));
    EXPECT_TRUE(back == big);
}

TEST(Base64, RejectsInvalidInput) {
    const char* bad[] = {
        "Zg",        // not a multiple of four
        "Zg=",       // same
        "Z===",      // three padding characters
        "====",      // padding only
        "Zg==Zg==",  // padding before the end
        "Zm=v",      // padding inside a group
        "Zm9v\n",    // line break
        " Zm9v",     // blank
        "Zm9*",      // outside the alphabet
        "Zm9-",      // URL-safe alphabet is not this one
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string out = "stale";
        EXPECT_FALSE(engine::Base64::decode(text, out));
        EXPECT_TRUE(out.empty());
    }
}

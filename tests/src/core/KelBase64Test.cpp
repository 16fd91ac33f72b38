/*
 * Checks the C-style base64 pair kel_base64Encode and kel_base64Decode on known vectors, untidy
 * text and failing input. Both return a length and hand the result out through a pointer, as a
 * buffer that the caller releases with free. A null pointer signals failure, which is how an empty
 * result is told apart from a refusal. The helper decoded wraps that convention in a string so
 * that the tests can compare plain values.
 */
#include "core/KelBase64.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// The bytes the exported decoder gives, or "!" when it refuses the text.
std::string decoded(const std::string& text) {
    unsigned char* out = nullptr;
    const int n = kel_base64Decode(bytesOf(text), static_cast<unsigned int>(text.size()), &out);
    // A refusal has to give a null buffer together with length 0. A null buffer with another
    // length breaks the contract and gets its own text, so the comparison fails visibly.
    if (!out) return n == 0 ? "!" : "no buffer for a result";
    std::string result(reinterpret_cast<char*>(out), static_cast<size_t>(n));
    std::free(out);
    return result;
}

}  // namespace

TEST(KelBase64Test, EncodesTheRfcVectorsAndAnswersTheTextLength) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff", 2), "AP8="},
    };
    for (const auto& v : vectors) {
        char* out = nullptr;
        const int n = kel_base64Encode(bytesOf(v.first), static_cast<unsigned int>(v.first.size()), &out);
        ASSERT_NE(out, nullptr) << v.second;
        EXPECT_STREQ(out, v.second.c_str());
        // The length leaves out the terminating zero, which EXPECT_STREQ relies on being there.
        EXPECT_EQ(n, static_cast<int>(v.second.size())) << v.second;
        std::free(out);
        EXPECT_EQ(decoded(v.second), v.first) << v.second;
    }
}

TEST(KelBase64Test, DecodingSkipsStrayCharactersAndStopsAtTheFirstFill) {
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9v\r\nYmFy", "foobar"},
        {"Zm 9v*Yg", "foob"},    // no fill needed
        {"Zm9vYmE", "fooba"},
        {"Zg==Zm9v", "f"},       // what follows the fill is not read
        {"Zm9v=", "foo"},
        {"Zm9vY", "foo"},        // a lone last character holds no whole byte
        {"Zm9vY=", "!"},         // a fill after one character of a group is an error
        {"=", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(decoded(c.first), c.second) << c.first;

    ::testing::internal::CaptureStderr();
    // "Q" carries 6 bits and a byte needs 8, hence the 2 missing bits in the message. Both the
    // inner and the outer message have to reach stderr.
    decoded("Q=");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("base64Decode: encoding incomplete: at least 2 bits missing"), std::string::npos);
    EXPECT_NE(errors.find("Base64Utils: error decoding"), std::string::npos);
}

TEST(KelBase64Test, EveryByteValueRoundTrips) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    char* text = nullptr;
    // 256 bytes make 86 groups of up to three, so the text has 344 characters.
    const int n = kel_base64Encode(bytesOf(all), static_cast<unsigned int>(all.size()), &text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(decoded(std::string(text, static_cast<size_t>(n))), all);
    std::free(text);

    // Starts as a non-null dummy, so finding null afterwards proves that the encoder cleared it on
    // null input.
    char* none = reinterpret_cast<char*>(1);
    EXPECT_EQ(kel_base64Encode(nullptr, 3, &none), 0);
    EXPECT_EQ(none, nullptr);
}

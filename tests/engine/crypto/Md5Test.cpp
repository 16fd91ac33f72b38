/*
 * Checks MD5 digests against published vectors, both in one call and fed in pieces. An Md5 object
 * collects input through update until finalHex returns the digest and resets it for the next
 * message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/Md5.h"

namespace {

struct Vector {
    const char* input;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

}  // namespace

TEST(Md5, MatchesRfc1321SuiteInOneUpdateAndByteByByte) {
    for (const auto& v : kRfc1321) {
        SCOPED_TRACE(v.input);
        EXPECT_EQ(engine::Md5::hexOf(std::string(v.input)), v.digest);
        engine::Md5 md5;
        // The empty vector skips this loop, so finalHex must also work with no update at all.
        for (const char* p = v.input; *p; ++p) md5.update(p, 1);
        EXPECT_EQ(md5.finalHex(), v.digest);
    }
}

TEST(Md5, ReusableAfterFinalAndInit) {
    engine::Md5 md5;
    md5.update("message ");
    md5.init();  // drops what was fed so far
    md5.update("message digest");
    EXPECT_EQ(md5.finalHex(), "f96b697d7cb7938d525a2f31aaf161d0");
    // After final the object starts afresh on the next update.
    md5.update("abc");
    EXPECT_EQ(md5.finalHex(), "900150983cd24fb0d6963f7d28e17f72");
    // Nothing was fed since the last final, so this is the digest of empty input.
    EXPECT_EQ(md5.finalHex(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, BinaryInputWithZeroBytes) {
    const std::vector<unsigned char> bytes = {0x00, 0xff, 0x00, 0x80};
    // Digest of a buffer holding NULs must not stop at the first one.
    EXPECT_NE(engine::Md5::hexOf(bytes.data(), bytes.size()), engine::Md5::hexOf(""));
    // The explicit length of 4 is needed, as a string built from the literal alone would end at
    // its first NUL.
    EXPECT_EQ(engine::Md5::hexOf(bytes.data(), bytes.size()), engine::Md5::hexOf(std::string("\0\xff\0\x80", 4)));
}

TEST(Md5, HexIsLowerCaseHighNibbleFirst) {
    engine::Md5::Digest d{};
    d[0] = 0xAB;
    // The small value checks that the leading zero is kept: "0f", not "f".
    d[15] = 0x0F;
    EXPECT_EQ(engine::Md5::toHex(d), "ab00000000000000000000000000000f");
}

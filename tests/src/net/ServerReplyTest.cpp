/*
 * Checks how a raw reply body is sorted into empty, refused, carrying info, or having no info. The
 * constructor does the parsing, and the tests then read the kind, error code and info value.
 * Malformed and overly deep bodies end up as NoInfo instead of failing.
 */
#include "net/ServerReply.h"

#include <gtest/gtest.h>

#include <string>

// A non-zero integral error wins even when info is present. Otherwise the presence of info
// decides, and a null info still counts as present. 7.5 and 1e300 are not usable codes, so they
// read as 0 and info decides.
TEST(ServerReplyTest, SortsBodies) {
    using K = ServerReply::Kind;
    struct Case {
        std::string body;
        K kind;
        int error;
    } cases[] = {
        {"", K::Empty, 0},
        {"{}", K::NoInfo, 0},
        {"<html>bad gateway</html>", K::NoInfo, 0},
        {"[1,2,3]", K::NoInfo, 0},
        {"\"text\"", K::NoInfo, 0},
        {"{\"error\":7}", K::Refused, 7},
        {"{\"error\":7,\"info\":[1]}", K::Refused, 7},
        {"{\"error\":-3,\"info\":null}", K::Refused, -3},
        {"{\"error\":0,\"info\":null}", K::Info, 0},
        {"{\"info\":{}}", K::Info, 0},
        {"{\"error\":0}", K::NoInfo, 0},
        {"{\"error\":\"7\",\"info\":1}", K::Info, 0},     // text is no error code
        {"{\"error\":7.0}", K::Refused, 7},               // an integral number is
        {"{\"error\":7.5,\"info\":1}", K::Info, 0},
        {"{\"error\":1e300,\"info\":1}", K::Info, 0},
        {"{\"error\":null}", K::NoInfo, 0},
        {"{\"info\":1} trailing", K::NoInfo, 0},
        {"{\"info\":", K::NoInfo, 0},
    };
    for (const Case& c : cases) {
        ServerReply reply(c.body);
        EXPECT_EQ(reply.kind(), c.kind) << c.body;
        EXPECT_EQ(reply.error(), c.error) << c.body;
    }
}

TEST(ServerReplyTest, InfoIsTheMember) {
    ServerReply reply("{\"info\":{\"uuid\":\"u\"}}");
    ASSERT_EQ(reply.kind(), ServerReply::Kind::Info);
    EXPECT_TRUE(reply.info().IsObject());
    ServerReply none("{}");
    EXPECT_TRUE(none.info().IsNull());
}

// RapidJSON's default parser recurses once per level, so 200000 brackets need a depth limit before
// parsing. The limit must still admit 20 levels.
TEST(ServerReplyTest, DeepNestingDoesNotExhaustTheStack) {
    auto nested = [](size_t depth) {
        return "{\"info\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    EXPECT_EQ(ServerReply(nested(20)).kind(), ServerReply::Kind::Info);
    // Deeper than any reply is read as no JSON at all.
    EXPECT_EQ(ServerReply(nested(200000)).kind(), ServerReply::Kind::NoInfo);
    EXPECT_EQ(ServerReply(std::string(300000, '[')).kind(), ServerReply::Kind::NoInfo);
}

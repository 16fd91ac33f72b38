/*
 * Checks the small text and number conversions used for model files, mostly through tables of
 * input and expected result. Malformed text does not fail: missing or unreadable numbers become 0
 * and extra text is ignored. The vector, quaternion and colour forms build on the same number
 * reading, so its rules show up in their results as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/ModelTextForms.h"

namespace {

TEST(ModelTextFormsTest, NumbersReadAsTheirDecimalPrefix) {
    struct Case {
        const char* text;
        float value;
    };
    // An exponent without digits is dropped, so "1e" and "1e+" read as 1. Values too large for a
    // float give 0, not infinity, and the words inf and nan are not numbers here. "0x10" stops at
    // the x and reads 0.
    const Case cases[] = {
        {"1.5", 1.5f},   {"  -2", -2.0f},  {"+3", 3.0f},      {"\t\n 7x", 7.0f}, {"1e3", 1000.0f},
        {"1e", 1.0f},    {"1e+", 1.0f},    {"2E-1z", 0.2f},   {".5", 0.5f},      {"1.", 1.0f},
        {"-.5e1", -5.0f}, {"1,5", 1.0f},   {"12 34", 12.0f},  {"", 0.0f},        {"-", 0.0f},
        {".", 0.0f},     {"abc", 0.0f},    {"e5", 0.0f},      {"inf", 0.0f},     {"-infinity", 0.0f},
        {"nan", 0.0f},   {"NAN(1)", 0.0f}, {"0x10", 0.0f},    {"1e999", 0.0f},   {"-1e999", 0.0f},
        {"3.4e38", 3.4e38f}, {"--1", 0.0f}, {"+-1", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(ModelTextForms::readNumber(c.text), c.value);
    }
}

TEST(ModelTextFormsTest, FormsTakeTheTextInParentheses) {
    struct Case {
        const char* text;
        engine::Vec3 vector;
    };
    const Case cases[] = {
        {"(1.5,0,-2)", {1.5f, 0, -2}},
        {"1,2,3", {1, 2, 3}},          // no "(": from the start
        {"(1,2,3", {1, 2, 3}},         // no ")": to the end
        {"x(4,5,6)y", {4, 5, 6}},
        {"( 1 , 2 ,3 )", {1, 2, 3}},   // blanks before a number are skipped, after it ignored
        {"(1,2)", {1, 2, 0}},          // missing components read 0
        {"(1,2,3,4)", {1, 2, 3}},      // the last one takes the rest
        {"(1,,3)", {1, 0, 3}},
        {"()", {0, 0, 0}},
        {"(a,b,c)", {0, 0, 0}},
        {"(1,2)3,4)", {1, 2, 0}},      // the first ")" ends the form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ModelTextForms::vector(c.text), c.vector);
    }
    EXPECT_EQ(ModelTextForms::quaternion("(0,0.7071068,0,0.7071068)"), engine::Quaternion(0, 0.7071068f, 0, 0.7071068f));
    // The missing fourth component is 0 as well, so a short form gives an all-zero quaternion, not
    // the identity.
    EXPECT_EQ(ModelTextForms::quaternion("(0,0,0)"), engine::Quaternion(0, 0, 0, 0));
}

TEST(ModelTextFormsTest, ColourBytesAreTheLowByteOfTheTruncatedValue) {
    EXPECT_EQ(ModelTextForms::color("(1,0.5,0,1)"), engine::Color4B(255, 127, 0, 255));
    // 0.75 times 255 is 191.25, cut to 191. 2.0 gives 510, whose low byte is 254, and -1 gives
    // -255, whose low byte is 1. The last component reads as 0 because it overflows.
    EXPECT_EQ(ModelTextForms::color("(0.75,2.0,-1,1e999)"), engine::Color4B(191, 254, 1, 0));
    struct Case {
        float component;
        int byte;
    };
    // Far beyond every integer type the product is a multiple of 256.
    const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {0.999f, 254}, {-0.5f, 129}, {256.0f / 255.0f, 0},
                          {3e38f, 0}, {-3e38f, 0}, {1e10f, 0}, {1000.0f, 24}};
    // Values are not clamped but wrap: -0.5 gives -127.5, cut to -127, which is byte 129; 1000
    // gives 255000, which is 24 above a multiple of 256.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        EXPECT_EQ(ModelTextForms::colorByte(c.component), c.byte);
    }
}

TEST(ModelTextFormsTest, SplitKeepsEmptyPiecesButNotATrailingOne) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"p1,p2,", ",", {"p1", "p2"}},
        {"p1,,p2", ",", {"p1", "", "p2"}},
        {"", ",", {}},
        {",", ",", {""}},
        {",a", ",", {"", "a"}},
        {" a , b", ",", {" a ", " b"}},  // names keep their blanks
        {"a::b::", "::", {"a", "b"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list starts with an entry to show that split appends and does not clear what the
        // caller already has.
        std::vector<std::string> out = {"kept"};
        ModelTextForms::split(c.text, out, c.separator);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected);
        // pieceCount has to agree with split on empty and trailing pieces, so that a count taken
        // beforehand matches the names later added.
        EXPECT_EQ(ModelTextForms::pieceCount(c.text, c.separator), c.pieces.size());
    }
}

TEST(ModelTextFormsTest, FileFrameToSceneFrame) {
    // Positions flip z alone. Scales multiply by 0.0254 and flip x and z, so y 2 becomes 0.0508.
    // Rotations flip z and w.
    EXPECT_EQ(ModelTextForms::scenePosition({1, 2, 3}), engine::Vec3(1, 2, -3));
    EXPECT_EQ(ModelTextForms::sceneScale({1, 2, 1}), engine::Vec3(-0.0254f, 0.0508f, -0.0254f));
    EXPECT_EQ(ModelTextForms::sceneRotation({0.1f, 0.2f, 0.3f, 0.9f}), engine::Quaternion(0.1f, 0.2f, -0.3f, -0.9f));
}

}  // namespace

/*
 * Checks how a Value converts between kinds, compares, copies and reads as a container.
 * Conversions don't fail: out-of-range numbers saturate, unreadable text gives zero and a wrong
 * kind gives an empty container. Equality, by contrast, never converts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <limits>

#include "engine/base/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(Value, ConvertsBetweenKinds) {
    // Each row gives one value and what its four conversions must return.
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        const char* asString;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Fractions are cut towards zero, so -2.9 gives -2. Text is read as far as it makes a number:
    // "1e999" is 1 as an int, because integer reading stops at the "e", but infinity as a double.
    // As a bool, text is false only when empty, "0" or "false" in some letter case, so "abc" is
    // true though its number is 0.
    const Case cases[] = {
        {Value(), 0, 0.0, false, ""},
        {Value(true), 1, 1.0, true, "true"},
        {Value(false), 0, 0.0, false, "false"},
        {Value(-42), -42, -42.0, true, "-42"},
        {Value(4000000000u), INT_MAX, 4000000000.0, true, "4000000000"},
        {Value(1.5f), 1, 1.5, true, "1.5"},
        {Value(1.1f), 1, static_cast<double>(1.1f), true, "1.1"},
        {Value(-2.9), -2, -2.9, true, "-2.9"},
        {Value(3.0), 3, 3.0, true, "3"},
        {Value(1e21), INT_MAX, 1e21, true, "1e+21"},
        {Value(-inf), INT_MIN, -inf, true, "-inf"},
        {Value("12"), 12, 12.0, true, "12"},
        {Value(" 12abc"), 12, 12.0, true, " 12abc"},
        {Value("+7"), 7, 7.0, true, "+7"},
        {Value("12.7"), 12, 12.7, true, "12.7"},
        {Value("1.5x"), 1, 1.5, true, "1.5x"},
        {Value("abc"), 0, 0.0, true, "abc"},
        {Value("99999999999999999999"), INT_MAX, 1e20, true, "99999999999999999999"},
        {Value("-99999999999999999999"), INT_MIN, -1e20, true, "-99999999999999999999"},
        {Value("1e999"), 1, inf, true, "1e999"},
        {Value(""), 0, 0.0, false, ""},
        {Value("0"), 0, 0.0, false, "0"},
        {Value("FALSE"), 0, 0.0, false, "FALSE"},
        {Value("true"), 0, 0.0, true, "true"},
        {Value(ValueVector{Value(1)}), 0, 0.0, false, ""},
        {Value(ValueMap{{"a", Value(1)}}), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, NumericEdgesSaturateInsteadOfOverflowing) {
    // Not-a-number has no nearest int and becomes 0, while -1 clamps to the unsigned minimum
    // instead of wrapping round.
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value(-1).asUnsignedInt(), 0u);
    EXPECT_EQ(Value(5e9).asUnsignedInt(), UINT_MAX);
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value(1.1).asFloat(), 1.1f);
}

TEST(Value, EqualityIsDeepAndStrictOnKind) {
    ValueMap inner{{"n", Value(1)}, {"s", Value("x")}};
    Value a(ValueMap{{"list", Value(ValueVector{Value(inner), Value(true)})}});
    Value b = a;
    EXPECT_EQ(a, b);
    // Same number, different kind: not equal.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value(), Value::Null);

    // Copies are independent of the original.
    ValueMap changed = b.asValueMap();
    // Changes a copy of the map, so the original's list must still hold its two elements.
    changed["list"] = Value(ValueVector{});
    b = Value(changed);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.asValueMap().at("list").asValueVector().size(), 2u);
}

TEST(Value, AssigningAValueFromInsideItselfKeepsTheData) {
    Value outer(ValueVector{Value(ValueVector{Value(7)})});
    // The source sits inside the value being overwritten, so destroying the old contents before
    // taking the new ones would lose the 7.
    outer = outer.asValueVector()[0];
    ASSERT_EQ(outer.getType(), Value::Type::VECTOR);
    EXPECT_EQ(outer.asValueVector()[0].asInt(), 7);
}

TEST(Value, WrongKindReadsAsEmptyContainer) {
    Value number(3);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asIntKeyMap().empty());
}

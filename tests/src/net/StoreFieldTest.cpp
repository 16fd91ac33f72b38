/*
 * Checks typed reads from a stored value map. A missing key or a value of the wrong kind gives the
 * fallback, and texts are never converted to numbers.
 */
#include "net/StoreField.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>

using engine::Value;
using engine::ValueMap;

TEST(StoreFieldTest, ReadsOnlyTheKindTheAppWrites) {
    ValueMap m;
    m["i"] = Value(7);
    m["u"] = Value(3000000000u);
    m["small"] = Value(5u);
    m["f"] = Value(1.5f);
    m["d"] = Value(2.25);
    m["s"] = Value("12");
    m["b"] = Value(true);
    m["m"] = Value(ValueMap{{"k", Value(1)}});
    EXPECT_EQ(StoreField::integer(m, "i"), 7);
    EXPECT_EQ(StoreField::integer(m, "small"), 5);
    // 3000000000 is above INT_MAX (2147483647), so the fallback is returned; the unsigned 5 fits
    // and is read normally.
    EXPECT_EQ(StoreField::integer(m, "u", -1), -1);
    EXPECT_EQ(StoreField::integer(m, "s", -1), -1);
    EXPECT_EQ(StoreField::integer(m, "d", -1), -1);
    EXPECT_EQ(StoreField::integer(m, "missing", 9), 9);
    EXPECT_EQ(StoreField::real(m, "f"), 1.5f);
    EXPECT_EQ(StoreField::real(m, "d"), 2.25f);
    // Reading as real is the wider rule: it accepts integers, whereas an integer read refuses the
    // double 2.25.
    EXPECT_EQ(StoreField::real(m, "i"), 7.0f);
    EXPECT_EQ(StoreField::real(m, "s"), 0.0f);
    EXPECT_TRUE(StoreField::boolean(m, "b"));
    EXPECT_FALSE(StoreField::boolean(m, "i"));
    EXPECT_FALSE(StoreField::boolean(m, "s"));
    EXPECT_EQ(StoreField::text(m, "s"), "12");
    EXPECT_EQ(StoreField::text(m, "i"), "");
    ASSERT_NE(StoreField::dict(m, "m"), nullptr);
    EXPECT_EQ(StoreField::dict(m, "s"), nullptr);
}

// Converting a finite double beyond the float range is undefined in C++, so narrow() has to yield
// the infinity itself. FLT_MAX is the last value that must pass unchanged.
TEST(StoreFieldTest, NarrowStaysDefinedBeyondTheFloatRange) {
    EXPECT_EQ(StoreField::narrow(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(StoreField::narrow(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(StoreField::narrow(1.1), static_cast<float>(1.1));
    EXPECT_EQ(StoreField::narrow(FLT_MAX), FLT_MAX);
}

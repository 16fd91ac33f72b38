/*
 * Checks the plain number rules behind operator blocks: arithmetic and comparison chosen by a tag,
 * and conversion to int. Results are held to the int range instead of wrapping, and an unknown tag
 * gives 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "programming/model/ValueOperators.h"

namespace {

struct OpCase {
    float a;
    float b;
    int tag;
    int result;
};

TEST(ValueOperatorsTest, Arithmetic) {
    // Tags 0 to 4 add, subtract, multiply, divide and take the remainder; 5 and 6 are bitwise, so
    // 12 & 10 = 8 and 12 | 3 = 15. Division by zero goes to the int limit of the dividend's sign,
    // 0 / 0 is 0, and a remainder by zero returns the dividend.
    const OpCase cases[] = {
        {7, 2, 0, 9},         {7, 2, 1, 5},          {7, 2, 2, 14},
        {7, 2, 3, 3},         {-7, 2, 3, -3},        {7, -3, 4, 1},
        {-7, 3, 4, -1},       {5, 0, 4, 5},          {5, -1, 4, 0},
        {5, 0, 3, INT_MAX},   {-5, 0, 3, INT_MIN},   {0, 0, 3, 0},
        {12, 10, 5, 8},       {12, 3, 6, 15},        {1, 1, 7, 0},
        {1, 1, -1, 0},        {2e9f, 2e9f, 0, INT_MAX}, {-2e9f, -2e9f, 0, INT_MIN},
        {65536, 65536, 2, INT_MAX},
        // The smallest int divided by -1 has no int result; the rule gives 0 without trapping.
        {static_cast<float>(INT_MIN), -1, 4, 0},
        {static_cast<float>(INT_MIN), -1, 3, INT_MAX},
    };
    for (const OpCase& c : cases) {
        EXPECT_EQ(ValueOperators::operation(c.a, c.b, c.tag), c.result) << c.a << " op" << c.tag << " " << c.b;
    }
}

TEST(ValueOperatorsTest, Comparisons) {
    // Tags 0 to 5 stand for >, <, >=, <=, == and !=.
    const OpCase cases[] = {{3, 0, 0, 1}, {3, 3, 0, 0}, {2, 3, 1, 1}, {3, 3, 2, 1}, {4, 3, 3, 0},
                            {3, 3, 4, 1}, {3, 4, 5, 1}, {3, 3, 5, 0}, {3, 4, 6, 0}, {3, 4, -1, 0}};
    for (const OpCase& c : cases) {
        EXPECT_EQ(ValueOperators::compare(c.a, c.b, c.tag), c.result) << c.a << " cmp" << c.tag << " " << c.b;
    }
}

TEST(ValueOperatorsTest, ConversionHoldsToTheIntRange) {
    EXPECT_EQ(ValueOperators::toInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(ValueOperators::toInt(std::numeric_limits<double>::infinity()), INT_MAX);
    EXPECT_EQ(ValueOperators::toInt(-1e300), INT_MIN);
    // A float cannot hold INT_MAX exactly; this is 2^31, one above it, and must be held back
    // before the cast.
    EXPECT_EQ(ValueOperators::toInt(2147483648.0f), INT_MAX);
    EXPECT_EQ(ValueOperators::toInt(-2147483648.0f), INT_MIN);
    // Fractions are cut towards zero, so -2.9 gives -2, not -3.
    EXPECT_EQ(ValueOperators::toInt(-2.9f), -2);
    EXPECT_EQ(ValueOperators::toInt(2.9), 2);
}

}  // namespace

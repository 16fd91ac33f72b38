/*
 * Checks the generator's repeatability, its integer bounds and its float interval. Fixed seeds
 * make the statistical tests give the same result on each run. The shared instance keeps its state
 * between calls, so it is seeded again before a sequence is repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "engine/base/Random.h"

TEST(Random, SameSeedGivesSameSequence) {
    engine::Random a(42), b(7);
    b.seed(42);
    for (int i = 0; i < 100; ++i) {
        // Integer and float draws alternate, so both kinds must advance the two generators alike.
        EXPECT_EQ(a.randomInt(0, 200), b.randomInt(0, 200));
        EXPECT_EQ(a.random01(), b.random01());
    }
}

TEST(Random, SharedInstanceIsSeedable) {
    engine::Random::getInstance()->seed(5);
    int first = engine::Random::getInstance()->randomInt(0, 50);
    engine::Random::getInstance()->seed(5);
    EXPECT_EQ(engine::Random::getInstance()->randomInt(0, 50), first);
}

TEST(Random, IntegersStayInClosedRangeAndReachBothEnds) {
    struct Case {
        int a, b;
    };
    // The cases include negative bounds, a single value and reversed bounds; {6, 1} must behave as
    // 1..6.
    const Case cases[] = {{0, 50}, {1, 6}, {-3, 3}, {5, 5}, {6, 1}};
    engine::Random random(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int v = random.randomInt(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // With at most 51 possible values, 5000 draws are ample to hit each one, so {-3, 3} must
        // yield 3 - (-3) + 1 = 7 distinct values.
        EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo + 1));
    }
}

TEST(Random, FullIntRangeDoesNotOverflow) {
    engine::Random random(3);
    for (int i = 0; i < 1000; ++i) {
        // This span holds 2^32 values, more than an int can count.
        int v = random.randomInt(INT_MIN, INT_MAX);
        (void)v;
    }
    EXPECT_EQ(random.randomInt(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(random.randomInt(INT_MIN, INT_MIN), INT_MIN);
}

TEST(Random, FloatIsInHalfOpenUnitInterval) {
    engine::Random random(9);
    // Starting the extremes at the opposite ends lets the first draw replace them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float u = random.random01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

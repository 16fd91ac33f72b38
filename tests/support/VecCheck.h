/*
 * Checks two vectors axis by axis with non-fatal expectations, so one call can report several axes
 * that differ.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Vec3.h"

namespace testing_support {

inline void expectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support

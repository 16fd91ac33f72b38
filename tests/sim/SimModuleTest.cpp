/*
 * Pins how the seven identity bytes are packed from a type code and a number, and that the type
 * code reads back from them.
 */
#include <gtest/gtest.h>

#include <array>

#include "sim/SimModule.h"

TEST(SimModule, IdentityCarriesTypeCodeAndUnit) {
    const sim::SimModule motor = sim::SimModule::ofType(17091, 30405, 5);
    // 17091 splits into 17, 09 and 1 times 10; 30405 fills the last four bytes as decimal pairs 00
    // 03 04 05.
    EXPECT_EQ(motor.identity, (std::array<uint8_t, 7>{17, 9, 10, 0, 3, 4, 5}));
    EXPECT_EQ(motor.typeCode(), 17091);
    EXPECT_FALSE(motor.assigned);
    const sim::SimModule other = sim::SimModule::ofType(18012, 99999999, 0);
    EXPECT_EQ(other.typeCode(), 18012);
    EXPECT_EQ(other.identity, (std::array<uint8_t, 7>{18, 1, 20, 99, 99, 99, 99}));
    EXPECT_NE(sim::SimModule::ofType(17091, 1, 0).identity, sim::SimModule::ofType(17091, 2, 0).identity);
}

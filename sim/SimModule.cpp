/*
 * Converts between a numeric type code with a unit number and the seven identity bytes of a
 * module.
 */
#include "sim/SimModule.h"

namespace sim {

int SimModule::typeCode() const {
    return identity[0] * 1000 + identity[1] * 10 + identity[2] / 10;
}

// Type 17091 becomes 17, 9, 10, which typeCode() reads back as 17091. A negative type counts as 0.
// Unit 12345678 fills the last four bytes with 12, 34, 56, 78, and digits beyond the lowest eight
// are dropped.
SimModule SimModule::ofType(int typeCode, uint32_t unit, uint8_t colour, uint8_t colour2,
                            std::array<uint8_t, 4> version) {
    SimModule module;
    const uint32_t type = typeCode < 0 ? 0u : static_cast<uint32_t>(typeCode);
    module.identity[0] = static_cast<uint8_t>(type / 1000);
    module.identity[1] = static_cast<uint8_t>(type % 1000 / 10);
    module.identity[2] = static_cast<uint8_t>(type % 10 * 10);
    module.identity[3] = static_cast<uint8_t>(unit / 1000000 % 100);
    module.identity[4] = static_cast<uint8_t>(unit / 10000 % 100);
    module.identity[5] = static_cast<uint8_t>(unit / 100 % 100);
    module.identity[6] = static_cast<uint8_t>(unit % 100);
    module.colour = colour;
    module.colour2 = colour2;
    module.version = version;
    return module;
}

}  // namespace sim

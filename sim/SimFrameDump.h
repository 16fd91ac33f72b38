#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimReceived.h"

namespace sim {

// Text form of what the controller received, for "dump frames" and test failure messages.
class SimFrameDump {
public:
    // "50 02 0A A6": upper-case hex pairs separated by spaces.
    static std::string hex(const uint8_t* bytes, size_t size);
    static std::string hex(const std::vector<uint8_t>& bytes) { return hex(bytes.data(), bytes.size()); }
    static const char* requestName(SimRequest request);
    static const char* problemName(SimMalformed problem);
    // The decoded meaning, e.g. "assign id 1 identity 11 09 0C 00 03 04 05" or
    // "speed channel 2 value 50 (code 150)".
    static std::string describe(const SimReceived& record);
    // "     3.250  50 02 0A A6 FF 00 01 01 00 01  query"
    static std::string line(const SimReceived& record);
    // One line per record, each ending in a newline; the pieces of a frame written in pieces fold
    // into one line with the whole frame.
    static std::string format(const std::vector<SimReceived>& records);
};

}  // namespace sim

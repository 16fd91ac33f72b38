#pragma once

namespace sim {

// A raw two-byte speed message, decoded.
struct SimSpeed {
    double time = 0.0;  // controller clock when it arrived
    int channel = 0;  // 0 to 15
    int code = 0;     // 0 to 1023 as carried
    int value = 0;    // signed speed: code above 100 means code - 100, else -code
};

}  // namespace sim

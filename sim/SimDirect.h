#pragma once

#include "sim/SimReceived.h"

namespace sim {

// A direct command the controller carried out without answering: module colour, volume or tap.
struct SimDirect {
    double time = 0.0;
    SimRequest kind = SimRequest::Unknown;
    int id = 0;      // target module (0 for the volume)
    int value = 0;   // colour or volume
    int value2 = 0;  // second colour byte
};

}  // namespace sim

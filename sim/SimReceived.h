#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimFrame.h"
#include "sim/SimSpeed.h"

namespace sim {

// What a write to the controller turned out to be.
enum class SimRequest {
    Unknown,            // a well-formed frame the controller has no meaning for
    ResetModules,       // 0xFF, 0, 1/10
    Query,              // 0xFF, 0, 1/1
    AssignId,           // 0xFF, 0, 1/3, identity + id
    ReadColour,         // id, 0, 1/5
    EndOfSetup,         // 0, 0, 1/8
    ModuleColour,       // id, 0, 2/1, colour + second colour
    Volume,             // 0, 0, 2/9, value
    Tap,                // id, 0, 2/10
    ModuleOffCheck,     // 0, id, 2/10
    KeepAlive,          // 0, 0, 2/13
    ControllerSerial,   // 0, 0, 32/1
    ControllerVersion,  // 0, 0, 32/3
    ModuleVersion,      // id, 0, 32/7
    ControllerReset,    // 0, 0, 32/9
    ModuleReset,        // 0, id, 32/10
    Speed,              // two raw bytes
    Extension,          // taken by the plugged-in extension
    Malformed,
};

// One write as the controller received it.
struct SimReceived {
    double time = 0.0;
    std::vector<uint8_t> bytes;
    SimRequest request = SimRequest::Unknown;
    SimMalformed problem = SimMalformed::None;
    SimFrame frame;  // meaningful for frame requests
    SimSpeed speed;  // meaningful for Speed
    // Set by the extension: what the write meant, and for a frame written in pieces the serial
    // (from 1) of that frame on every piece, and the whole frame on the piece that completed it.
    std::string note;
    uint64_t pieceOf = 0;
    std::vector<uint8_t> assembled;
};

}  // namespace sim

#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/SimFrame.h"

namespace sim {

class SimController;

// Plug-in for exchanges the controller does not speak itself (the firmware update). It sees
// every accepted write first and every well-formed frame before the built-in answers.
class SimExtension {
public:
    virtual ~SimExtension() = default;
    // A raw write (e.g. one 20-byte piece of a longer frame); true when taken whole.
    virtual bool takeWrite(SimController& controller, const uint8_t* bytes, size_t size) { return false; }
    // A well-formed frame; true when handled (answer through SimController::reply).
    virtual bool handleFrame(SimController& controller, const SimFrame& frame) { return false; }
};

}  // namespace sim

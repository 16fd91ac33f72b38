#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/SimFrame.h"
#include "sim/SimReceived.h"

namespace sim {

class SimController;

// Plug-in for exchanges the controller does not speak itself (the firmware update). It sees
// every accepted write first and every well-formed frame before the built-in answers, and may
// describe them in the write's record.
class SimExtension {
public:
    virtual ~SimExtension() = default;
    // A raw write (e.g. one 20-byte piece of a longer frame); true when taken whole.
    virtual bool takeWrite(SimController& controller, const uint8_t* bytes, size_t size, SimReceived& record) {
        return false;
    }
    // A well-formed frame; true when handled (answer through SimController::reply).
    virtual bool handleFrame(SimController& controller, const SimFrame& frame, SimReceived& record) { return false; }
    // Each step, once the controller's clock has moved (SimController::now()).
    virtual void advance(SimController& controller) {}
};

}  // namespace sim

/*
 * Renders a fault as short text, adding a number for the kinds that use one.
 */
#include "sim/server/ServerFault.h"

namespace sim {

std::string ServerFault::describe() const {
    // A kind without a case here would read as "none", so a new one needs its own line. The same
    // bytes field serves as rate, length or offset.
    switch (kind) {
        case Kind::None: return "none";
        case Kind::Refuse: return "refuse";
        case Kind::Stall: return "stall " + std::to_string(stallMs) + "ms";
        case Kind::Status: return "status " + std::to_string(status);
        case Kind::EmptyBody: return "empty body";
        case Kind::NotJson: return "not json";
        case Kind::BadSignature: return "bad signature";
        case Kind::Throttle: return "throttle " + std::to_string(bytes) + " B/s";
        case Kind::Truncate: return "truncate after " + std::to_string(bytes) + " bytes";
        case Kind::Corrupt: return "corrupt byte " + std::to_string(bytes);
    }
    return "none";
}

}  // namespace sim

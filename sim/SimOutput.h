#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Something the controller's radio hands to the phone on a step: a notification or a link change.
struct SimOutput {
    enum class Kind {
        Notification,     // `bytes` arrived on the notify characteristic
        Connected,        // link up: `name`, `address`
        ReadReady,        // discovery code 1
        WriteReady,       // discovery code 2
        AllReady,         // discovery code 0
        DiscoveryFailed,  // discovery code -1
        Disconnected,     // link down; `code` is the reason
    };
    // Reasons carried by Disconnected.
    static constexpr int kRequested = 0;  // the phone asked
    static constexpr int kLost = 8;       // the link dropped (supervision time-out)

    Kind kind = Kind::Notification;
    double time = 0.0;
    std::vector<uint8_t> bytes;
    std::string name;
    std::string address;
    // Discovery kinds: the code for didDiscoverCharacteristicsForService; Disconnected: the reason.
    int code = 0;
};

}  // namespace sim

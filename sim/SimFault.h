#pragma once

#include <cstdint>

namespace sim {

// Ways the simulated controller misbehaves. Counters: 0 off, N > 0 the next N replies,
// kEvery every reply. All reply faults touch only replies whose key is `onlyKey` (0: any).
struct SimFault {
    static constexpr int kEvery = -1;

    int onlyKey = 0;

    bool silent = false;        // no replies at all (they are dropped)
    int dropReplies = 0;        // replies lost on the way
    double replyDelay = 0.0;    // extra seconds before a reply arrives
    int duplicateReplies = 0;   // replies that arrive twice
    double duplicateGap = 0.0;  // seconds between a reply and its copy
    int truncateReplies = 0;    // replies cut to `truncateTo` bytes
    int truncateTo = 0;
    int corruptReplies = 0;     // replies whose check byte is flipped

    // The link drops right after this many further writes reached the controller (-1: never).
    int dropLinkAfterWrites = -1;
    // After "connected", service discovery reports a failure (code -1) instead of the ready codes.
    bool failDiscovery = false;
};

}  // namespace sim
